// QMDebugView.exe --listen under Wine: a listener started as a child with its output in files,
// writers started without a debugger (QMLicenseCmd.exe, and this test itself through
// OutputDebugStringA), the listener stopped by Ctrl+C or its time limit. Other tests may
// write debug output meanwhile, so the checks look at the messages of known process ids only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WinTestSupport.h"

namespace {

using Messages = std::vector<std::string>;
using wintest::RegistryView;

const char kUsage[] =
    "usage: QMDebugView PROGRAM [ARGS...] | QMDebugView --listen [--seconds N] [--process NAME]";
const DWORD kBound = wintest::kStuckMs;  // a wait this long means the listener is stuck
const char kTestLine[] = "written by the test, caf\xE9\r\n";  // passed on byte for byte

std::wstring ThisProgramsName() {
    wchar_t path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    const std::wstring full = path;
    return full.substr(full.find_last_of(L"\\/") + 1);
}

// The messages "[<processId>] " introduces, each up to and including its CR LF: every message of
// the writers here ends in CR LF, and a message of another writer may lack one. The listener adds
// nothing after a message, so the next one follows at once.
Messages MessagesOf(const std::string& output, DWORD processId) {
    const std::string prefix = "[" + std::to_string(processId) + "] ";
    Messages messages;
    for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at)) {
        at += prefix.size();
        const size_t end = output.find("\r\n", at);
        const size_t stop = end == std::string::npos ? output.size() : end + 2;
        messages.push_back(output.substr(at, stop - at));
        EXPECT_TRUE(stop == output.size() || output[stop] == '[') << output.substr(stop);
        at = stop;
    }
    return messages;
}

// QMDebugView.exe --listen ARGS on our console, standard output and error in files; never left
// running after the test. Wine's own Ctrl+C handling exits with 0 too, so under Wine the exit code
// shows that Ctrl+C ends the listener, not that its handler did.
class Listener {
public:
    Listener(const wintest::TempDirectory& temp, const std::wstring& arguments)
        : m_stdout(temp.File(L"listener-" + std::to_wstring(++s_count) + L".out")),
          m_stderr(m_stdout + L".err") {
        EXPECT_TRUE(wintest::ShareAFreshConsole()) << "error " << GetLastError();
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        HANDLE out = CreateFileW(m_stdout.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, 0, nullptr);
        HANDLE err = CreateFileW(m_stderr.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOW startup = {};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out;
        startup.hStdError = err;
        std::wstring commandLine =
            wintest::Quoted(wintest::BuildDirectory() + L"\\QMDebugView.exe") + L" --listen " +
            arguments;
        m_started = out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
                    CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                   nullptr, &startup, &m_process);
        // Our copies closed, so the writers started later do not inherit them.
        CloseHandle(out);
        CloseHandle(err);
        EXPECT_TRUE(m_started) << "cannot start the listener, error " << GetLastError();
    }

    ~Listener() {
        if (m_started) {
            if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
                TerminateProcess(m_process.hProcess, 99);
                WaitForSingleObject(m_process.hProcess, kBound);
            }
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
    }

    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // True once the listener has set up the buffer (it creates the BUFFER_READY event last).
    bool WaitUntilListening() const {
        for (DWORD waited = 0; m_started && waited < kBound; waited += 10) {
            if (wintest::DebugOutputListenerReady()) {
                return true;
            }
            if (WaitForSingleObject(m_process.hProcess, 10) == WAIT_OBJECT_0) {
                return false;
            }
        }
        return false;
    }

    // The exit code; a listener still running after the bound is ended and reports 99.
    DWORD Finish(DWORD bound = kBound) {
        if (!m_started) {
            return 99;
        }
        if (WaitForSingleObject(m_process.hProcess, bound) == WAIT_TIMEOUT) {
            ADD_FAILURE() << "the listener did not end within " << bound << " ms";
            TerminateProcess(m_process.hProcess, 99);
            WaitForSingleObject(m_process.hProcess, kBound);
        }
        DWORD exitCode = 99;
        GetExitCodeProcess(m_process.hProcess, &exitCode);
        return exitCode;
    }

    std::string Output() const { return wintest::ReadFileBytes(m_stdout); }
    std::string Errors() const { return wintest::ReadFileBytes(m_stderr); }

private:
    static int s_count;
    const std::wstring m_stdout;
    const std::wstring m_stderr;
    PROCESS_INFORMATION m_process = {};
    bool m_started = false;
};

int Listener::s_count = 0;

// The licence manager's key points the program's log at our directory, as in the end-to-end tests.
class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(m_temp.File(L"logs").c_str(), nullptr));
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", m_temp.File(L"logs"));
    }

    // Runs QMLicenseCmd.exe without a debugger, so its debug output goes to the shared buffer;
    // gives its process id.
    DWORD RunProgram() {
        const std::wstring build = wintest::BuildDirectory();
        const wintest::ProcessResult run = wintest::RunProcess(
            wintest::Quoted(build + L"\\QMLicenseCmd.exe") + L" /family F /serialnumber X /s",
            {{L"QM_LICENSING_JOURNAL", m_temp.File(L"journal.txt")},
             {L"TMP", m_temp.Path()},
             {L"TEMP", m_temp.Path()}});
        EXPECT_EQ(run.exitCode, 0u);
        return run.processId;
    }

    static const Messages& ProgramMessages() {
        static const Messages messages = {"Activating a family.\r\n",
                                          "\nAll commands completed successfully.\r\n"};
        return messages;
    }

    const wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_temp;
};

TEST_F(ListenerTest, ShowsTheProgramsDebugLinesInOrderWithItsProcessIdUntilCtrlC) {
    Listener listener(m_temp, L"--seconds 60");
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    const DWORD first = RunProgram();
    const DWORD second = RunProgram();
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    const std::string output = listener.Output();
    EXPECT_EQ(MessagesOf(output, first), ProgramMessages()) << output;
    EXPECT_EQ(MessagesOf(output, second), ProgramMessages()) << output;
    EXPECT_LT(output.find("[" + std::to_string(first) + "] "),
              output.find("[" + std::to_string(second) + "] "));
    EXPECT_EQ(listener.Errors(), "");
}

TEST_F(ListenerTest, MessageThatFillsTheBufferArrivesWhole) {
    // The buffer holds the process id, then up to 4091 bytes and the terminating zero.
    const std::string message = std::string(4089, 'x') + "\r\n";
    Listener listener(m_temp, L"--seconds 60");
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    OutputDebugStringA(message.c_str());
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    EXPECT_EQ(MessagesOf(listener.Output(), GetCurrentProcessId()), Messages{message});
}

TEST_F(ListenerTest, TimeLimitEndsItCleanly) {
    const ULONGLONG start = GetTickCount64();
    Listener listener(m_temp, L"--seconds 2");
    EXPECT_EQ(listener.Finish(), 0u);
    EXPECT_GE(GetTickCount64() - start, 1950u);
    EXPECT_EQ(listener.Errors(), "");
}

TEST_F(ListenerTest, SecondListenerIsRefusedAndTheFirstListensOn) {
    Listener first(m_temp, L"--seconds 60");
    ASSERT_TRUE(first.WaitUntilListening()) << first.Errors();
    Listener second(m_temp, L"--seconds 60");
    EXPECT_EQ(second.Finish(), 2u);
    EXPECT_EQ(second.Output(), "");
    EXPECT_NE(second.Errors().find("another listener"), std::string::npos) << second.Errors();

    OutputDebugStringA(kTestLine);
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(first.Finish(), 0u);
    EXPECT_EQ(MessagesOf(first.Output(), GetCurrentProcessId()), Messages{kTestLine});
}

struct Filter {
    const char* name;
    std::wstring process;  // the --process argument, empty for none
    bool showsProgram;
    bool showsTest;
};

void PrintTo(const Filter& filter, std::ostream* out) { *out << filter.name; }

class ProcessFilterTest : public ListenerTest, public ::testing::WithParamInterface<Filter> {};

TEST_P(ProcessFilterTest, ShowsOnlyTheNamedProgramInAnyCase) {
    const std::wstring process = GetParam().process;
    Listener listener(
        m_temp,
        L"--seconds 60" + (process.empty() ? L"" : L" --process " + wintest::Quoted(process)));
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    OutputDebugStringA(kTestLine);
    const DWORD program = RunProgram();
    OutputDebugStringA(kTestLine);
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    const std::string output = listener.Output();
    EXPECT_EQ(MessagesOf(output, program), GetParam().showsProgram ? ProgramMessages() : Messages{})
        << output;
    EXPECT_EQ(MessagesOf(output, GetCurrentProcessId()),
              GetParam().showsTest ? (Messages{kTestLine, kTestLine}) : Messages{})
        << output;
}

std::wstring Upper(std::wstring text) {
    CharUpperW(text.data());
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Names, ProcessFilterTest,
    ::testing::Values(Filter{"None", L"", true, true},
                      Filter{"ProgramInOtherCase", L"qmlicensecmd.EXE", true, false},
                      Filter{"TestInUpperCase", Upper(ThisProgramsName()), false, true},
                      Filter{"WithoutExtension", L"QMLicenseCmd", false, false},
                      Filter{"EndOfTheName", L"LicenseCmd.exe", false, false},
                      Filter{"FullPath", wintest::BuildDirectory() + L"\\QMLicenseCmd.exe", false,
                             false}),
    [](const ::testing::TestParamInfo<Filter>& info) { return info.param.name; });

struct BadArguments {
    const char* name;
    const wchar_t* arguments;
};

void PrintTo(const BadArguments& bad, std::ostream* out) { *out << bad.name; }

class BadArgumentsTest : public ::testing::TestWithParam<BadArguments> {};

TEST_P(BadArgumentsTest, GiveTheUsageLineAndExitCode2) {
    wintest::TempDirectory temp;
    Listener listener(temp, GetParam().arguments);
    EXPECT_EQ(listener.Finish(), 2u);
    EXPECT_EQ(listener.Output(), "");
    const std::string errors = listener.Errors();
    EXPECT_NE(errors.find(std::string("\n") + kUsage + "\r\n"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Words, BadArgumentsTest,
    ::testing::Values(BadArguments{"UnknownOption", L"--bogus"},
                      BadArguments{"Program", L"QMLicenseCmd.exe /s"},
                      BadArguments{"SecondsWithoutValue", L"--seconds"},
                      BadArguments{"SecondsZero", L"--seconds 0"},
                      BadArguments{"SecondsNegative", L"--seconds -3"},
                      BadArguments{"SecondsWithUnit", L"--seconds 5s"},
                      BadArguments{"SecondsBeyond32Bits", L"--seconds 4294967296"},
                      BadArguments{"SecondsTwice", L"--seconds 5 --seconds 5"},
                      BadArguments{"ProcessWithoutName", L"--process"},
                      BadArguments{"ProcessEmptyName", L"--process \"\""}),
    [](const ::testing::TestParamInfo<BadArguments>& info) { return info.param.name; });

}  // namespace
