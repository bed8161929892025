// wintest::RunProcess with a child that leaves a grandchild holding its standard output, as the
// desktop and services that Wine starts on demand do. This executable plays the child and the
// grandchild too, chosen by QM_RUN_PROCESS_ROLE; the objects they share have a name of the test's
// own (QM_RUN_PROCESS_NAME).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "WinTestSupport.h"

namespace {

const wchar_t kRole[] = L"QM_RUN_PROCESS_ROLE";
const wchar_t kName[] = L"QM_RUN_PROCESS_NAME";
const wchar_t kForeignHandle[] = L"QM_RUN_PROCESS_FOREIGN_HANDLE";
const DWORD kBound = 30000;  // ms; a grandchild not released by then ends anyway
const int kLines = 2000;     // about 100 KB: more than the pipe holds, so it is read meanwhile
const char kLastLine[] = "child: done\n";

std::wstring Variable(const wchar_t* name) {
    wchar_t value[64] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 64);
    return length > 0 && length < 64 ? std::wstring(value, length) : std::wstring();
}

std::string Line(int i) {
    return "child: line " + std::to_string(i) + " of the output that the test must get whole\n";
}

// Holds a mutex that tells the test it still runs, until the test releases it.
int Grandchild(const std::wstring& name) {
    const HANDLE alive = CreateMutexW(nullptr, TRUE, (name + L"-alive").c_str());
    const HANDLE release = OpenEventW(SYNCHRONIZE, FALSE, (name + L"-release").c_str());
    const HANDLE started = OpenEventW(EVENT_MODIFY_STATE, FALSE, (name + L"-started").c_str());
    if (alive == nullptr || release == nullptr || started == nullptr) {
        return 3;
    }
    SetEvent(started);
    WaitForSingleObject(release, kBound);
    return 0;
}

// Writes its output, signals the handle value it was told about (which it must not have), and
// leaves a grandchild behind that inherited its standard output.
int Child(const std::wstring& name) {
    for (int i = 0; i < kLines; ++i) {
        std::fputs(Line(i).c_str(), stdout);
    }
    std::fflush(stdout);
    const std::wstring foreign = Variable(kForeignHandle);
    if (!foreign.empty()) {
        SetEvent(reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(std::stoul(foreign))));
    }

    const HANDLE started = OpenEventW(SYNCHRONIZE, FALSE, (name + L"-started").c_str());
    SetEnvironmentVariableW(kRole, L"grandchild");
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process = {};
    std::wstring commandLine = wintest::Quoted(wintest::ProgramPath());
    if (started == nullptr ||
        !CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process) ||
        WaitForSingleObject(started, kBound) != WAIT_OBJECT_0) {
        return 3;
    }
    std::fputs(kLastLine, stdout);
    return 7;
}

class RunProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(m_release, nullptr);
        ASSERT_NE(m_started, nullptr);
    }
    void TearDown() override {
        SetEvent(m_release);
        CloseHandle(m_release);
        CloseHandle(m_started);
    }

    wintest::ProcessResult RunChild(wintest::Environment environment = {}) {
        environment.emplace_back(kRole, L"child");
        environment.emplace_back(kName, m_name);
        return wintest::RunProcess(wintest::Quoted(wintest::ProgramPath()), environment);
    }

    // Not the process id: a grandchild of an earlier test may still hold its objects.
    const std::wstring m_name = wintest::UniqueName(L"qm-run-process-");
    const HANDLE m_release = CreateEventW(nullptr, TRUE, FALSE, (m_name + L"-release").c_str());
    const HANDLE m_started = CreateEventW(nullptr, TRUE, FALSE, (m_name + L"-started").c_str());
};

TEST_F(RunProcessTest, EndsWithTheChildWhileItsGrandchildStillHoldsTheOutput) {
    const wintest::ProcessResult run = RunChild();

    // Waiting for the end of the output would have waited for the grandchild.
    const HANDLE alive = OpenMutexW(SYNCHRONIZE, FALSE, (m_name + L"-alive").c_str());
    EXPECT_NE(alive, nullptr) << "the grandchild has ended before RunProcess returned";
    EXPECT_EQ(run.exitCode, 7u);
    std::string expected;
    for (int i = 0; i < kLines; ++i) {
        expected += Line(i);
    }
    EXPECT_EQ(run.output, expected + kLastLine);

    SetEvent(m_release);
    if (alive != nullptr) {
        const DWORD ended = WaitForSingleObject(alive, kBound);
        EXPECT_TRUE(ended == WAIT_ABANDONED || ended == WAIT_OBJECT_0) << ended;
        CloseHandle(alive);
    }
}

TEST_F(RunProcessTest, ChildInheritsNoOtherHandleOfOurs) {
    SECURITY_ATTRIBUTES inheritable = {sizeof(inheritable), nullptr, TRUE};
    const HANDLE foreign = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
    ASSERT_NE(foreign, nullptr);
    const wintest::ProcessResult run =
        RunChild({{kForeignHandle, std::to_wstring(reinterpret_cast<ULONG_PTR>(foreign))}});
    EXPECT_EQ(run.exitCode, 7u);
    EXPECT_EQ(WaitForSingleObject(foreign, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the child could set our event";
    CloseHandle(foreign);
}

DWORD WINAPI RemoveTheDirectory(void* owner) {
    static_cast<std::unique_ptr<wintest::TempDirectory>*>(owner)->reset();
    return 0;
}

// A test's directory goes also when a program started from it still runs as the test ends (the
// application that a run opened): TempDirectory waits for it.
TEST_F(RunProcessTest, TempDirectoryGoesOnceTheProgramRunningFromItHasEnded) {
    auto directory = std::make_unique<wintest::TempDirectory>();
    const std::wstring path = directory->Path();
    const std::wstring copy = directory->File(wintest::ProgramName());
    ASSERT_TRUE(CopyFileW(wintest::ProgramPath().c_str(), copy.c_str(), TRUE));
    const PROCESS_INFORMATION program = wintest::StartWithStandardHandles(
        wintest::Quoted(copy), nullptr, nullptr, {{kRole, L"grandchild"}, {kName, m_name}});
    ASSERT_NE(program.hProcess, nullptr) << GetLastError();
    CloseHandle(program.hThread);
    ASSERT_EQ(WaitForSingleObject(m_started, kBound), WAIT_OBJECT_0);

    // The directory's end, beside the program: given a second to find it running (a remover
    // that does not wait is done by then), then the program is let go.
    const HANDLE remover = CreateThread(nullptr, 0, RemoveTheDirectory, &directory, 0, nullptr);
    ASSERT_NE(remover, nullptr);
    WaitForSingleObject(remover, 1000);
    SetEvent(m_release);
    EXPECT_EQ(WaitForSingleObject(remover, 2 * kBound), WAIT_OBJECT_0);
    CloseHandle(remover);
    EXPECT_EQ(WaitForSingleObject(program.hProcess, kBound), WAIT_OBJECT_0);
    CloseHandle(program.hProcess);
    EXPECT_FALSE(wintest::Listed(path)) << "left in the slot's temporary directory";
}

}  // namespace

int main(int argc, char** argv) {
    wintest::UseBinaryStandardOutput();
    const std::wstring role = Variable(kRole);
    if (role == L"child") {
        return Child(Variable(kName));
    }
    if (role == L"grandchild") {
        return Grandchild(Variable(kName));
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
