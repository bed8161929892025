// QMDebugView.exe --listen under Wine: a line for each line of a message, whoever writes it and
// however it ends; --time before each line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ListenerHarness.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using viewertest::Lines;
using viewertest::LinesOf;
using viewertest::Listener;

TEST(ListenerLinesTest, MessagesWithoutLineEndsFromTwoProcessesTwoLineAndCutMessages) {
    wintest::TempDirectory temp;
    const std::string cut(4091, 'y');  // fills the buffer: its writer may have cut it
    Listener listener(temp, L"--seconds 60");
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    OutputDebugStringA("no-newline-1");
    const viewertest::WriterRun other = viewertest::RunWriter(temp, 1, L"no-newline-other");
    OutputDebugStringA("no-newline-2");
    OutputDebugStringA("first of two\r\nsecond of two\n");
    OutputDebugStringA(cut.c_str());
    OutputDebugStringA("after the cut");
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    const std::string output = listener.Output();
    EXPECT_EQ(LinesOf(output, other.processId), Lines{"no-newline-other 1"}) << output;
    EXPECT_EQ(LinesOf(output, GetCurrentProcessId()),
              (Lines{"no-newline-1", "no-newline-2", "first of two", "second of two",
                     cut + " [cut]", "after the cut"}));
    // Whatever else was written meanwhile: every line is one process's, none runs into another.
    ASSERT_GE(output.size(), 2u);
    EXPECT_EQ(output.substr(output.size() - 2), "\r\n");
    for (const std::string& line : wintest::SplitCrLfLines(output)) {
        EXPECT_EQ(line.substr(0, 1), "[") << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

std::string LocalTimeNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[32];
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u.%03u", now.wYear, now.wMonth,
                  now.wDay, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    return text;
}

TEST(ListenerLinesTest, TimeGivesEachLineTheLocalTimeItsMessageWasTaken) {
    wintest::TempDirectory temp;
    Listener listener(temp, L"--time --seconds 60");
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    const std::string before = LocalTimeNow();
    OutputDebugStringA("stamped\r\nalso stamped\r\n");
    // A writer does not wait for its message to be taken, only for the buffer to be free for the
    // next: once a second message is in, the first has been taken.
    OutputDebugStringA("taken\r\n");
    const std::string after = LocalTimeNow();
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    const std::string output = listener.Output();
    const std::string id = " [" + std::to_string(GetCurrentProcessId()) + "] ";
    Lines ours;
    for (const std::string& line : wintest::SplitCrLfLines(output)) {
        if (line.size() > 23 && line.compare(23, id.size(), id) == 0) {
            ours.push_back(line);
        }
    }
    ASSERT_EQ(ours.size(), 3u) << output;
    // The same format compares in time order as text.
    const std::string stamp = ours[0].substr(0, 23);
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(ours[0], stamp + id + "stamped");
    EXPECT_EQ(ours[1], stamp + id + "also stamped");
    EXPECT_EQ(LinesOf(output, GetCurrentProcessId()), (Lines{"stamped", "also stamped", "taken"}));
}

}  // namespace
