// QMLicenseCmd.exe without a debugger, so its debug lines go to whoever listens on the session's
// debug-output buffer: a listener of the test's own that takes every message, one that never
// hands the buffer back (stalled), or none at all; a line longer than the buffer arrives whole. A
// run with a stalled listener costs at most about ten seconds more than the same run without one,
// measured in the same test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ClosingTexts.h"
#include "tests/support/LogRecord.h"
#include "tests/win32support/TestDebugListener.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using Lines = std::vector<std::string>;
using wintest::RegistryView;

constexpr int kStrayWords = 30;
// The debug output of one run waits at most 10 s in all; the rest covers a busy machine.
constexpr ULONGLONG kAddedAtMost = 12500;
// A stalled listener starts taking after this long, so that a run that waits for every line ends
// too, and the test fails instead of hanging (10 s a line would take 5 minutes).
constexpr DWORD kStallEndsAfter = 20000;

struct TimedRun {
    DWORD exitCode = 0;
    DWORD processId = 0;
    ULONGLONG milliseconds = 0;
};

class DebugOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(m_logs.c_str(), nullptr));
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", m_logs);
    }

    // "/s" and the stray words: one ERROR line for each, then the closing line.
    static std::wstring StrayWords() {
        std::wstring text = L"/s";
        for (int i = 1; i <= kStrayWords; ++i) {
            text += L" w" + std::to_wstring(i);
        }
        return text;
    }
    static Lines ExpectedLines() {
        Lines lines;
        for (int i = 1; i <= kStrayWords; ++i) {
            lines.push_back("ERROR: \"w" + std::to_string(i) +
                            "\" is not a valid command line flag or argument.\r\n");
        }
        lines.push_back(testsupport::kCommandLineHadErrors + "\r\n");
        return lines;
    }

    // Runs the program with arguments that make records log records: the arguments record and one
    // for each stray word.
    TimedRun RunProgram(const std::wstring& arguments = StrayWords(),
                        size_t records = kStrayWords + 1) {
        DeleteFileW(m_logFile.c_str());
        const ULONGLONG start = GetTickCount64();
        const wintest::ProcessResult result = wintest::RunProcess(
            wintest::Quoted(wintest::BuildDirectory() + L"\\QMLicenseCmd.exe") + L" " + arguments,
            {{L"QM_LICENSING_JOURNAL", m_temp.File(L"journal.txt")},
             {L"TMP", m_temp.Path()},
             {L"TEMP", m_temp.Path()}});
        TimedRun run{result.exitCode, result.processId, GetTickCount64() - start};
        // The run went its whole way.
        EXPECT_EQ(wintest::SplitCrLfLines(wintest::ReadFileBytes(m_logFile)).size(), records);
        return run;
    }

    const wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_temp;
    const std::wstring m_logs = m_temp.File(L"logs");
    const std::wstring m_logFile = m_logs + L"\\Legacy.log";
};

TEST_F(DebugOutputTest, ListenerThatTakesMessagesGetsEveryLineInOrderWithTheProcessId) {
    wintest::TestDebugListener listener;
    ASSERT_TRUE(listener.Listening()) << "another listener owns the debug-output buffer";
    const TimedRun run = RunProgram();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_TRUE(listener.WaitForMessages(run.processId, ExpectedLines().size(), wintest::kStuckMs));
    EXPECT_EQ(listener.TextsOf(run.processId), ExpectedLines());
}

TEST_F(DebugOutputTest, LineLongerThanTheBufferReachesTheListenerWholeWithItsCrLfTogether) {
    // 4,092 bytes with its CR LF: one byte more than the buffer holds.
    const std::string word = "w" + std::string(4034, 'x');
    const std::string line =
        "ERROR: \"" + word + "\" is not a valid command line flag or argument.";
    ASSERT_EQ(line.size() + 2, 4092u);
    wintest::TestDebugListener listener;
    ASSERT_TRUE(listener.Listening()) << "another listener owns the debug-output buffer";
    const TimedRun run = RunProgram(L"/s " + wintest::FromUtf8(word), 2);
    const Lines expected{line, "\r\n", testsupport::kCommandLineHadErrors + "\r\n"};
    EXPECT_TRUE(listener.WaitForMessages(run.processId, expected.size(), wintest::kStuckMs));
    EXPECT_EQ(listener.TextsOf(run.processId), expected);
}

TEST_F(DebugOutputTest, StalledListenerAddsAtMostAboutTenSecondsToTheRun) {
    ASSERT_FALSE(wintest::DebugOutputListenerReady()) << "another listener is listening";
    const TimedRun before = RunProgram();
    TimedRun stalled;
    {
        wintest::TestDebugListener listener(kStallEndsAfter);
        ASSERT_TRUE(listener.Listening()) << "another listener owns the debug-output buffer";
        stalled = RunProgram();
    }
    const TimedRun after = RunProgram();
    const ULONGLONG baseline = std::max(before.milliseconds, after.milliseconds);
    EXPECT_EQ(stalled.exitCode, 0u);
    // Waited for at all: nine seconds for the run's lines (and one more for the closing line).
    EXPECT_GE(stalled.milliseconds, 9000u) << "the stalled listener was not waited for";
    EXPECT_LE(stalled.milliseconds, baseline + kAddedAtMost)
        << "without a listener " << before.milliseconds << " and " << after.milliseconds
        << " ms, with a stalled one " << stalled.milliseconds << " ms";
    RecordProperty("WithoutListenerMs", std::to_string(baseline));
    RecordProperty("StalledListenerMs", std::to_string(stalled.milliseconds));
}

}  // namespace
