// The --output file over the fake of its thin calls: every line in it stays whole when the disk
// fills, the lines that could not be written are reported once it has room again, and a FILE
// that someone deletes, renames or replaces is begun anew at the next write, its size limit
// holding, also where a look at FILE's size and creation time would take the new file for ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NumberedMessages.h"

namespace {

const std::wstring kDirectory = L"C:\\Logs\\";
const std::wstring kPath = kDirectory + L"out.log";
const std::wstring kSaved = kDirectory + L"out.saved";

class OutputFileTest : public NumberedMessagesTest {
protected:
    void Open(uint64_t maxSize = 0, bool withTime = false) {
        ListenOptions options;
        options.output = kPath;
        options.maxSize = maxSize;
        OpenSink(options, withTime);
    }
};

TEST_F(OutputFileTest, OnAFullDiskEveryLineStaysWholeAndTheLostOnesAreCountedOnceThereIsRoom) {
    Open();
    fakesys::SetFreeSpace(1000);  // 55 lines of 18 bytes and 10 bytes more
    for (int number = 0; number < 100; ++number) {
        Write(number);
    }
    EXPECT_EQ(fakesys::Content(kPath), Lines(0, 55));
    fakesys::SetFreeSpace(1000);
    Write(100);
    EXPECT_EQ(fakesys::Content(kPath),
              Lines(0, 55) +
                  "[QMDebugView] 45 lines dropped while the output could not be written\r\n" +
                  Lines(100, 101));
}

TEST_F(OutputFileTest, ACountThatCouldNotBeWrittenEitherGoesOnAndCarriesTheFirstLostTime) {
    Open(0, true);
    fakesys::SetFreeSpace(0);
    Write(1);
    Write(2);                   // the count of 1 and this line: neither fits
    fakesys::SetFreeSpace(80);  // part of the count and the line after it: cut back
    Write(3);
    EXPECT_EQ(fakesys::Content(kPath), "");
    fakesys::SetFreeSpace(1000);
    Write(4);
    EXPECT_EQ(fakesys::Content(kPath),
              "2026-12-30 10:42:07.001 [QMDebugView] 3 lines dropped while the output could not "
              "be written\r\n"
              "2026-12-30 10:42:07.004 [272] T00-000004\r\n");
}

TEST_F(OutputFileTest, ADeletedFileIsBegunAnewAtTheNextWrite) {
    Open();
    Write(1);
    fakesys::Delete(kPath);
    Write(2);
    Write(3);
    EXPECT_EQ(fakesys::Content(kPath), Lines(2, 4));
}

TEST_F(OutputFileTest, ARenamedFileIsLeftAloneAndANewOneBegunWhoseSizeLimitHolds) {
    Open(36);  // two lines
    Write(1);
    fakesys::Rename(kPath, L"C:\\Logs\\out.saved");
    for (int number = 2; number < 7; ++number) {
        Write(number);
    }
    EXPECT_EQ(fakesys::Content(L"C:\\Logs\\out.saved"), Lines(1, 2));
    EXPECT_EQ(fakesys::Content(kPath + L".1"), Lines(4, 6));
    EXPECT_EQ(fakesys::Content(kPath), Lines(6, 7));
}

TEST_F(OutputFileTest, AnotherFileInItsPlaceIsAppendedToAndTheRenamedOneLeftAlone) {
    Open(0);
    Write(1);
    fakesys::Rename(kPath, L"C:\\Logs\\out.saved");
    // Of the size ours had: only its identity tells it apart.
    fakesys::Put(kPath, "someone's 18 bytes");
    Write(2);
    EXPECT_EQ(fakesys::Content(kPath), "someone's 18 bytes" + Lines(2, 3));
    EXPECT_EQ(fakesys::Content(L"C:\\Logs\\out.saved"), Lines(1, 2));
}

// The new FILE is counted from what it holds: someone's 18 bytes and one line reach the limit.
TEST_F(OutputFileTest, AnotherFileInItsPlaceCountsItsOwnBytesTowardsTheSizeLimit) {
    Open(36);  // two lines
    Write(1);
    fakesys::Rename(kPath, L"C:\\Logs\\out.saved");
    fakesys::Put(kPath, "someone's 18 bytes");
    Write(2);
    Write(3);
    EXPECT_EQ(fakesys::Content(kPath + L".1"), "someone's 18 bytes" + Lines(2, 3));
    EXPECT_EQ(fakesys::Content(kPath), Lines(3, 4));
}

TEST_F(OutputFileTest, AFileThatStillHasItsNameIsWrittenOn) {
    Open(0);
    Write(1);
    fakesys::Rename(kPath, L"C:\\Logs\\elsewhere.log");
    fakesys::Rename(L"C:\\Logs\\elsewhere.log", kPath);  // back before the next write
    Write(2);
    EXPECT_EQ(fakesys::Content(kPath), Lines(1, 3));
}

// What someone does to FILE between the first line and the next, and, if anything, between the
// second and the third.
struct MovedCase {
    const char* name;
    void (*move)();
    void (*then)();
    std::string file;   // what FILE holds at the end
    std::string saved;  // and out.saved
    // The new FILE has the size and the creation time that ours had (tunnelling): a look at
    // those alone would take it for ours.
    bool looksLikeOurs;
};

void PrintTo(const MovedCase& c, std::ostream* out) { *out << c.name; }

const std::string kLine1 = NumberedMessagesTest::Lines(1, 2);
const std::string kSomeones = "someone's 18 bytes";  // the size of one of our lines

const MovedCase kMovedCases[] = {
    {"Renamed", [] { fakesys::Rename(kPath, kSaved); }, nullptr, NumberedMessagesTest::Lines(2, 4),
     kLine1, false},
    {"RenamedAndASameSizeFileMadeLater",
     [] {
         fakesys::Rename(kPath, kSaved);
         fakesys::LetTimePass(15001);
         fakesys::Put(kPath, kSomeones);
     },
     nullptr, kSomeones + NumberedMessagesTest::Lines(2, 4), kLine1, false},
    {"RenamedAndACopyMadeAtOnce",
     [] {
         fakesys::Rename(kPath, kSaved);
         fakesys::Put(kPath, kLine1);
     },
     nullptr, NumberedMessagesTest::Lines(1, 4), kLine1, true},
    {"DeletedAndAnEmptyFileMade",
     [] {
         fakesys::Delete(kPath);
         fakesys::Put(kPath, "");
     },
     nullptr, NumberedMessagesTest::Lines(2, 4), "", false},
    {"DeletedAndTheSameContentMadeAtOnce",
     [] {
         fakesys::Delete(kPath);
         fakesys::Put(kPath, kLine1);
     },
     nullptr, NumberedMessagesTest::Lines(1, 4), "", true},
    {"DeletedWhileOurHandleHoldsIt", [] { fakesys::DeleteLeavingItPending(kPath); }, nullptr,
     NumberedMessagesTest::Lines(2, 4), "", false},
    {"DirectoryRemovedAndMadeAgain",
     [] {
         fakesys::Delete(kPath);
         EXPECT_TRUE(fakesys::RemoveDirectory(kDirectory));
     },
     [] { fakesys::MakeDirectory(kDirectory); },
     "[QMDebugView] 1 line dropped while the output could not be written\r\n" +
         NumberedMessagesTest::Lines(3, 4),
     "", false},
};

class MovedFileTest : public OutputFileTest, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(MovedFileTest, TheNextLineGoesIntoTheFileThatFileNamesThen) {
    Open(0);
    Write(1);
    const uint64_t created = fakesys::CreationTime(kPath);
    GetParam().move();
    if (GetParam().looksLikeOurs) {
        EXPECT_EQ(fakesys::CreationTime(kPath), created);
        EXPECT_EQ(fakesys::Content(kPath).size(), kLine1.size());
    }
    Write(2);
    if (GetParam().then != nullptr) {
        GetParam().then();
    }
    Write(3);
    EXPECT_EQ(fakesys::Content(kPath), GetParam().file);
    EXPECT_EQ(fakesys::Content(kSaved), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Ways, MovedFileTest, ::testing::ValuesIn(kMovedCases),
                         [](const ::testing::TestParamInfo<MovedCase>& param) {
                             return param.param.name;
                         });

// Forty renames, each between two batches, with the size limit close by: every line lands once,
// in the file that FILE named when it was written, and none is glued to another.
TEST_F(OutputFileTest, ManyRenamesAtTheSizeLimitLoseNoLine) {
    Open(3 * 18);
    std::string saved;
    for (int round = 0; round < 40; ++round) {
        Write(round * 4, round * 4 + 2);
        Write(round * 4 + 2, round * 4 + 4);
        const std::wstring name = kDirectory + L"out." + std::to_wstring(round);
        fakesys::Rename(kPath, name);
        saved += fakesys::Content(kPath + L".1") + fakesys::Content(name);
        fakesys::Delete(kPath + L".1");
    }
    EXPECT_EQ(saved, Lines(0, 160));
}

// The identity costs three calls under Wine a look at the name does not: it is looked at once
// after each change of a name in FILE's directory, and not while nothing changes.
TEST_F(OutputFileTest, TheIdentityIsLookedAtOnlyOnceAfterANameChanged) {
    const auto looks = [] {
        const std::vector<std::string> calls = fakesys::Transcript();
        return std::count(calls.begin(), calls.end(), "identifies C:\\Logs\\out.log");
    };
    Open(0);
    const auto afterOpen = looks();  // our own making of FILE is a change too
    Write(1);
    Write(2);
    Write(3);
    EXPECT_LE(looks() - afterOpen, 1);
    const auto settled = looks();
    Write(4);
    fakesys::Put(kDirectory + L"other.log", "");
    Write(5);
    Write(6);
    Write(7);
    EXPECT_EQ(looks() - settled, 1);
    EXPECT_EQ(fakesys::Content(kPath), Lines(1, 8));
}

}  // namespace
