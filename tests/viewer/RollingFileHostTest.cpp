/*
 * Drives RollingFile over an in-memory pair of files, so that its rollover rules can be checked
 * without a disk. Each test gives it the fake, a size limit and the number of bytes already in the
 * file, writes blocks of CRLF lines, then compares what ended up in the current and the older
 * text. The fake also records each appended block and counts the rollover attempts, refused ones
 * included.
 */
#include "viewer/core/RollingFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// FILE and FILE.1 in memory; the rollover is refused while a reader "holds" FILE.
class FakeFiles : public OutputFiles {
public:
    bool Append(std::string_view bytes) override {
        file.append(bytes);
        appends.emplace_back(bytes);
        return true;
    }
    bool RollOver() override {
        ++rolloversTried;
        if (held) {
            return false;
        }
        // The older text is replaced, not added to, so a second rollover drops what the first one
        // kept.
        older = file;
        file.clear();
        return true;
    }
    std::optional<uint64_t> Follow() override { return std::nullopt; }

    std::string file;
    std::string older;
    bool held = false;
    int rolloversTried = 0;
    std::vector<std::string> appends;
};

TEST(RollingFileTest, WithoutALimitEveryBlockIsOneAppendAndNothingRolls) {
    FakeFiles files;
    // A limit of 0 means no limit, so the 5 bytes already there do not matter.
    RollingFile rolling(files, 0, 5);
    rolling.Write("a\r\nb\r\n");
    rolling.Write("c\r\n");
    EXPECT_EQ(files.appends, (std::vector<std::string>{"a\r\nb\r\n", "c\r\n"}));
    EXPECT_EQ(files.rolloversTried, 0);
}

TEST(RollingFileTest, OnceTheFileHasReachedTheSizeTheNextLineStartsANewFile) {
    FakeFiles files;
    RollingFile rolling(files, 10, 0);
    rolling.Write("1234\r\n");        // 6 bytes: below the limit
    rolling.Write("5678\r\nab\r\n");  // the first line reaches 12; "ab" goes to a new file
    EXPECT_EQ(files.older, "1234\r\n5678\r\n");
    EXPECT_EQ(files.file, "ab\r\n");
    rolling.Write("cdef\r\ngh\r\n");  // 4 + 6 = 10 reached by "cdef"
    EXPECT_EQ(files.older, "ab\r\ncdef\r\n");
    EXPECT_EQ(files.file, "gh\r\n");
    EXPECT_EQ(files.rolloversTried, 2);
}

TEST(RollingFileTest, ExactlyTheSizeRollsOverButOneByteShortDoesNot) {
    for (const uint64_t size : {uint64_t{10}, uint64_t{11}}) {
        SCOPED_TRACE(size);
        FakeFiles files;
        RollingFile rolling(files, size, 0);
        rolling.Write("12345\r\n");  // 7
        rolling.Write("x\r\n");      // 10: reached, but only after it was written
        EXPECT_EQ(files.rolloversTried, 0);
        EXPECT_EQ(files.file, "12345\r\nx\r\n");
        rolling.Write("y\r\n");
        const bool reached = size == 10;
        // After 7 + 3 = 10 bytes a limit of 10 is reached, so y starts a new file; a limit of 11
        // is one byte short, so y joins the others.
        EXPECT_EQ(files.older, reached ? "12345\r\nx\r\n" : "");
        EXPECT_EQ(files.file, reached ? "y\r\n" : "12345\r\nx\r\ny\r\n");
    }
}

TEST(RollingFileTest, TheSizeAlreadyInTheFileCounts) {
    FakeFiles files;
    // The starting size comes from the third argument: the fake's file is empty, yet the first
    // line already rolls over.
    RollingFile rolling(files, 10, 10);
    rolling.Write("new\r\n");
    EXPECT_EQ(files.rolloversTried, 1);
    EXPECT_EQ(files.file, "new\r\n");
}

TEST(RollingFileTest, RefusedRolloverKeepsAppendingAndTriesAgainAtEachLine) {
    FakeFiles files;
    RollingFile rolling(files, 4, 0);
    rolling.Write("abcd\r\n");
    files.held = true;
    rolling.Write("e\r\nf\r\n");
    rolling.Write("g\r\n");
    EXPECT_EQ(files.file, "abcd\r\ne\r\nf\r\ng\r\n");  // no line lost
    EXPECT_EQ(files.older, "");
    EXPECT_EQ(files.rolloversTried, 3);  // before e, f and g
    files.held = false;
    // The 15 bytes gathered meanwhile roll over before h; the new file then has 3 bytes, below 4,
    // so i joins h.
    rolling.Write("h\r\ni\r\n");
    EXPECT_EQ(files.older, "abcd\r\ne\r\nf\r\ng\r\n");
    EXPECT_EQ(files.file, "h\r\ni\r\n");
}

TEST(RollingFileTest, ALineLongerThanTheSizeIsWrittenWhole) {
    FakeFiles files;
    RollingFile rolling(files, 4, 0);
    rolling.Write("0123456789\r\nz\r\n");
    EXPECT_EQ(files.older, "0123456789\r\n");
    EXPECT_EQ(files.file, "z\r\n");
}

}  // namespace
