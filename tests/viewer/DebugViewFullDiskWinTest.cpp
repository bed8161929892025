// QMDebugView.exe --listen --output FILE on a disk that fills up and then has room again: every
// line in FILE is whole, and where lines are missing one line says how many. The disk is a small
// tmpfs that a ctest fixture mounts (QM_SMALL_DISK names it).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ListenerHarness.h"
#include "tests/win32support/SmallDiskTest.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using viewertest::Listener;
using viewertest::WaitUntil;

struct Cleanup {
    std::wstring disk;
    ~Cleanup() {
        DeleteFileW((disk + L"\\filler.bin").c_str());
        DeleteFileW((disk + L"\\viewer.log").c_str());
    }
};

using ListenerFullDiskTest = wintest::SmallDiskTest;

TEST_F(ListenerFullDiskTest, EveryLineStaysWholeAndTheMissingOnesAreCounted) {
    const std::wstring& disk = Disk();
    const Cleanup cleanup{disk};
    const std::wstring file = disk + L"\\viewer.log";
    const std::string ours = "[" + std::to_string(GetCurrentProcessId()) + "] ";
    wintest::TempDirectory temp;
    Listener listener(temp, L"--seconds 60 --output " + wintest::Quoted(file) + L" --process " +
                                wintest::ProgramName());
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    OutputDebugStringA("before");
    ASSERT_TRUE(WaitUntil([&] { return wintest::ReadFileBytes(file) == ours + "before\r\n"; }));
    // What is left of the file's first block takes some 40 of the 100 lines, then one in part.
    wintest::FillDisk(disk + L"\\filler.bin");
    const std::string padding(80, 'p');
    for (int number = 1; number <= 100; ++number) {
        char text[16];
        std::snprintf(text, sizeof(text), "T00-%06d ", number);
        OutputDebugStringA((text + padding).c_str());
    }
    ASSERT_TRUE(DeleteFileW((disk + L"\\filler.bin").c_str())) << GetLastError();
    OutputDebugStringA("after");
    ASSERT_TRUE(WaitUntil([&] {
        const std::string bytes = wintest::ReadFileBytes(file);
        const std::string last = ours + "after\r\n";
        return bytes.size() >= last.size() &&
               bytes.compare(bytes.size() - last.size(), last.size(), last) == 0;
    })) << wintest::ReadFileBytes(file);
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);

    // "before", the lines 1 to k whole and in order, the count of the n lines after them that
    // could not be written (in one count line or more), the lines k + n + 1 to 100 that came once
    // there was room, "after".
    const std::vector<std::string> lines = wintest::SplitCrLfLines(wintest::ReadFileBytes(file));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), ours + "before");
    EXPECT_EQ(lines.back(), ours + "after");
    const std::string count = "[QMDebugView] ";
    const std::string countEnd = " lines dropped while the output could not be written";
    int next = 1;
    int counts = 0;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind(count, 0) == 0 && line.size() > count.size() + countEnd.size() &&
            line.compare(line.size() - countEnd.size(), countEnd.size(), countEnd) == 0) {
            next += std::stoi(line.substr(count.size()));
            ++counts;
            continue;
        }
        char text[16];
        std::snprintf(text, sizeof(text), "T00-%06d ", next++);
        EXPECT_EQ(line, ours + text + padding);
    }
    EXPECT_EQ(next, 101);
    // The writing thread may lag behind the taking one so far that every line comes after the room
    // is back; then there was nothing to count. A count may also find room of its own in the last
    // bytes before the lines after it do, and a second count then follows them: how the messages
    // fall into batches decides.
    if (counts == 0) {
        GTEST_SKIP() << "every line was written after the disk had room again: no write failed";
    }
}

}  // namespace
