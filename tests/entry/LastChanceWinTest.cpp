// The last-chance handler in a real process: the probe installs it and lets a failure escape, on
// its main thread or a second one. A C++ exception reaches the handler through std::terminate, so
// the probe runs as QMDebugView.exe's debuggee. A structured exception reaches the process's
// filter only without a debugger (with one, Windows and Wine hand it to the debugger instead), so
// there the probe runs alone and QMDebugView.exe --listen takes its debug output.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ClosingTexts.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

const char kCleanUp[] = "probe: exit-time clean-up ran";
const DWORD kBound = wintest::kStuckMs;  // a listener not ready by then is stuck, not slow

struct Escape {
    const char* failure;  // the probe's argument
    bool structured;      // a structured exception, not a C++ one
    const char* message;  // the message in the handler's debug line
};

std::ostream& operator<<(std::ostream& out, const Escape& escape) { return out << escape.failure; }

std::wstring ProbeLine(const Escape& escape) {
    return wintest::Quoted(wintest::BuildDirectory() + L"\\LastChanceProbe.exe") + L" " +
           wintest::FromUtf8(escape.failure);
}

// The probe without a debugger, with a listener around it: the debug lines that the listener
// shows for the probe's process id, and the probe's exit code. Each of the probe's messages waits
// until the listener has taken the one before, so once the probe has ended, Ctrl+C stops the
// listener with all of them shown; its time limit only bounds a run that goes wrong. No --process:
// the listener names a writer only after it has handed the buffer back, and the probe may have
// ended by then.
wintest::ProcessResult RunWithListener(const Escape& escape) {
    EXPECT_TRUE(wintest::ShareAFreshConsole()) << "error " << GetLastError();
    wintest::ProcessResult listened;
    std::thread listener([&listened] {
        listened =
            wintest::RunProcess(wintest::Quoted(wintest::BuildDirectory() + L"\\QMDebugView.exe") +
                                L" --listen --seconds 60");
    });
    for (DWORD waited = 0; !wintest::DebugOutputListenerReady() && waited < kBound; waited += 10) {
        Sleep(10);
    }
    EXPECT_TRUE(wintest::DebugOutputListenerReady()) << "the listener did not start";
    wintest::ProcessResult run = wintest::RunProcess(ProbeLine(escape));
    EXPECT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    listener.join();
    const std::string prefix = "[" + std::to_string(run.processId) + "] ";
    for (const std::string& line : wintest::SplitCrLfLines(listened.output)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            run.output += line.substr(prefix.size()) + "\r\n";
        }
    }
    return run;
}

class LastChanceTest : public ::testing::TestWithParam<Escape> {};

// The handler's line, then the exit-time clean-up (after it: the handler exits the ordinary way),
// and exit code 1.
TEST_P(LastChanceTest, EndsWithTheUnhandledExceptionLineAndExitCode1) {
    if (std::string(GetParam().message).find('\x80') != std::string::npos && GetACP() != 1252) {
        GTEST_SKIP() << "the probe's text is in code page 1252; the prefix's is " << GetACP();
    }
    const wintest::ProcessResult run =
        GetParam().structured ? RunWithListener(GetParam())
                              : wintest::RunProcess(wintest::Quoted(wintest::BuildDirectory() +
                                                                    L"\\QMDebugView.exe") +
                                                    L" " + ProbeLine(GetParam()));
    EXPECT_EQ(wintest::SplitCrLfLines(run.output),
              (std::vector<std::string>{testsupport::kUnhandledException + GetParam().message,
                                        kCleanUp}));
    EXPECT_EQ(run.exitCode, 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, LastChanceTest,
    ::testing::Values(Escape{"main-access-violation", true, "Unknown exception."},
                      Escape{"thread-access-violation", true, "Unknown exception."},
                      Escape{"thread-exception", false, "escaped from a second thread"},
                      Escape{"thread-standard-exception", false, "standard exception, \x80"},
                      Escape{"thread-other", false, "Unknown exception."}));

}  // namespace
