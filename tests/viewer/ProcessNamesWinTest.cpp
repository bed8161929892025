// The names behind --process: a process is held open while it runs, so that its id names no
// other, and let go once it has ended rather than at the viewer's exit.
#include <gtest/gtest.h>

#include <string>

#include "tests/win32support/WinTestSupport.h"
#include "viewer/core/ProcessNames.h"

namespace {

// DebugStringWriter.exe started suspended: a process that runs until the test ends it.
class Suspended {
public:
    Suspended() {
        std::wstring commandLine =
            wintest::Quoted(wintest::BuildDirectory() + L"\\DebugStringWriter.exe") + L" 0 x";
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        EXPECT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                                   CREATE_SUSPENDED, nullptr, nullptr, &startup, &m_process))
            << GetLastError();
    }
    ~Suspended() {
        End();
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
    Suspended(const Suspended&) = delete;
    Suspended& operator=(const Suspended&) = delete;

    DWORD Id() const { return m_process.dwProcessId; }
    void End() {
        TerminateProcess(m_process.hProcess, 0);
        WaitForSingleObject(m_process.hProcess, INFINITE);
    }

private:
    PROCESS_INFORMATION m_process = {};
};

TEST(ProcessNamesTest, EndedProcessesAreLetGo) {
    ProcessNames names;
    Suspended first;
    EXPECT_EQ(names.NameOf(first.Id()), L"DebugStringWriter.exe");
    EXPECT_EQ(names.Held(), 1u);
    first.End();
    // A message it wrote before it ended is still its own; then it is let go.
    EXPECT_EQ(names.NameOf(first.Id()), L"DebugStringWriter.exe");
    EXPECT_EQ(names.Held(), 0u);

    Suspended second;
    Suspended third;
    EXPECT_EQ(names.NameOf(second.Id()), L"DebugStringWriter.exe");
    EXPECT_EQ(names.NameOf(GetCurrentProcessId()).empty(), false);
    EXPECT_EQ(names.Held(), 2u);
    second.End();
    // The next new writer lets go of those that have ended meanwhile.
    EXPECT_EQ(names.NameOf(third.Id()), L"DebugStringWriter.exe");
    EXPECT_EQ(names.Held(), 2u);  // this process and the third
}

}  // namespace
