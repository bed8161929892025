// The --output file over the fake of its thin calls: every line in it stays whole when the disk
// fills, the lines that could not be written are reported once it has room again, and a FILE
// that someone deletes or renames is begun anew at the next write, its size limit holding.
#include <gtest/gtest.h>

#include <string>

#include "NumberedMessages.h"

namespace {

const std::wstring kPath = L"C:\\Logs\\out.log";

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

}  // namespace
