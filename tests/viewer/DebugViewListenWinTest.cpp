// QMDebugView.exe --listen under Wine with real writers: QMLicenseCmd.exe started without a
// debugger, and this test itself through OutputDebugStringA.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ListenerHarness.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using viewertest::Lines;
using viewertest::LinesOf;
using viewertest::Listener;
using wintest::RegistryView;

// The viewer's usage text, held here a second time: the bad-argument tests look for it in standard
// error and the help tests at the start of standard output. A change to the viewer's usage has to
// be made here too.
const char kUsage[] =
    "usage: QMDebugView PROGRAM [ARGS...] | QMDebugView --listen [--seconds N] [--process NAME] "
    "[--output FILE [--max-size BYTES]] [--time] [--global]";
// A lone E9 byte before a line end is not valid UTF-8, so a listener that converted the text would
// give other bytes and fail the comparison.
const char kTestLine[] = "written by the test, caf\xE9\r\n";  // passed on byte for byte
// kTestLine without its line end, which is the form LinesOf gives.
const char kTestLineText[] = "written by the test, caf\xE9";

// The licence manager's key points the program's log at our directory, as in the end-to-end tests.
class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs with the
        // key pointing at a directory that does not exist.
        ASSERT_TRUE(CreateDirectoryW(m_temp.File(L"logs").c_str(), nullptr));
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", m_temp.File(L"logs"));
    }

    // Runs QMLicenseCmd.exe without a debugger, so its debug output goes to the shared buffer;
    // gives its process id.
    DWORD RunProgram() {
        const std::wstring build = wintest::BuildDirectory();
        // The journal and the temporary files go into the test's own directory too. The exit code
        // is known on return, so the program has ended by then and two calls never overlap.
        const wintest::ProcessResult run = wintest::RunProcess(
            wintest::Quoted(build + L"\\QMLicenseCmd.exe") + L" /family F /serialnumber X /s",
            {{L"QM_LICENSING_JOURNAL", m_temp.File(L"journal.txt")},
             {L"TMP", m_temp.Path()},
             {L"TEMP", m_temp.Path()}});
        // EXPECT rather than ASSERT: the ASSERT macros return without a value, which does not
        // compile in a function that returns one.
        EXPECT_EQ(run.exitCode, 0u);
        return run.processId;
    }

    // Its closing message begins with a line end, so it gives an empty line first.
    static const Lines& ProgramLines() {
        static const Lines lines = {"Activating a family.", "",
                                    "All commands completed successfully."};
        return lines;
    }

    // Built before m_temp and destroyed after it; both exist before SetUp writes the value.
    const wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_temp;
};

TEST_F(ListenerTest, ShowsTheProgramsDebugLinesInOrderWithItsProcessIdUntilCtrlC) {
    Listener listener(m_temp, L"--seconds 60");
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    const DWORD first = RunProgram();
    const DWORD second = RunProgram();
    // Pressed straight after the last message, with no wait between: what was handed over before
    // Ctrl+C must still come out. The 60 seconds are only a limit the test should not reach.
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    const std::string output = listener.Output();
    EXPECT_EQ(LinesOf(output, first), ProgramLines()) << output;
    EXPECT_EQ(LinesOf(output, second), ProgramLines()) << output;
    // Compares the first line of each run. The checks above have already found lines for both ids,
    // so neither find gives npos.
    EXPECT_LT(output.find("[" + std::to_string(first) + "] "),
              output.find("[" + std::to_string(second) + "] "));
    EXPECT_EQ(listener.Errors(), "");
}

// The sum is exact: 4089 letters and 2 bytes of line end make 4091, and with 4 bytes of process id
// and the zero that is 4096, the whole buffer. The same length without a line end would be shown
// with " [cut]".
TEST_F(ListenerTest, MessageThatFillsTheBufferArrivesWhole) {
    // The buffer holds the process id, then up to 4091 bytes and the terminating zero; this one
    // ends in its line end, so it is not marked as cut.
    const std::string message = std::string(4089, 'x') + "\r\n";
    Listener listener(m_temp, L"--seconds 60");
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    OutputDebugStringA(message.c_str());
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    EXPECT_EQ(LinesOf(listener.Output(), GetCurrentProcessId()), Lines{std::string(4089, 'x')});
}

TEST_F(ListenerTest, CtrlCEndsItWhileAWriterKeepsWriting) {
    const std::wstring file = m_temp.File(L"flood.log");
    // With 600 seconds the time limit cannot be what ends the listener. The output goes to a file
    // so that the test can read it while the listener runs.
    Listener listener(m_temp, L"--seconds 600 --output " + wintest::Quoted(file));
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    std::atomic<bool> flooding{true};
    // As OutputDebugStringA writes, but waiting at most 100 ms for the buffer where it waits 10 s:
    // a message begun as the listener stops is not taken.
    std::thread writer([&] {
        for (unsigned n = 1; flooding; ++n) {
            viewertest::HandOver(L"", "flood " + std::to_string(n), 100);
        }
    });
    // The results are kept and asserted only after the join: an ASSERT that returned here would
    // destroy a thread still joinable, which ends the whole test program.
    const bool begun = viewertest::WaitUntil(
        [&] { return !LinesOf(wintest::ReadFileBytes(file), GetCurrentProcessId()).empty(); });
    const bool pressed = wintest::PressCtrlC();
    const DWORD exitCode = listener.Finish();  // 99: still running at the bound
    // Cleared only once the listener has ended or the bound has passed, so the writer keeps
    // handing over messages during the whole stop.
    flooding = false;
    writer.join();
    ASSERT_TRUE(begun) << listener.Errors();
    ASSERT_TRUE(pressed) << "error " << GetLastError();
    EXPECT_EQ(exitCode, 0u);
    EXPECT_EQ(listener.Errors(), "");
}

TEST_F(ListenerTest, TimeLimitEndsItCleanly) {
    // Taken before the process starts, so its start counts towards the elapsed time and can only
    // lengthen it.
    const ULONGLONG start = GetTickCount64();
    Listener listener(m_temp, L"--seconds 2");
    EXPECT_EQ(listener.Finish(), 0u);
    // 50 ms less than the 2 seconds asked for, since GetTickCount64 advances in steps of some 10
    // to 16 ms.
    EXPECT_GE(GetTickCount64() - start, 1950u);
    EXPECT_EQ(listener.Errors(), "");
}

TEST_F(ListenerTest, SecondListenerIsRefusedAndTheFirstListensOn) {
    Listener first(m_temp, L"--seconds 60");
    // The first must be listening before the second starts, or the second could get the buffer and
    // the roles would be swapped.
    ASSERT_TRUE(first.WaitUntilListening()) << first.Errors();
    Listener second(m_temp, L"--seconds 60");
    EXPECT_EQ(second.Finish(), 2u);
    EXPECT_EQ(second.Output(), "");
    EXPECT_NE(second.Errors().find("another listener"), std::string::npos) << second.Errors();

    // Written after the second has ended, so the line shows that the refused start took nothing
    // away from the first.
    OutputDebugStringA(kTestLine);
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(first.Finish(), 0u);
    EXPECT_EQ(LinesOf(first.Output(), GetCurrentProcessId()), Lines{kTestLineText});
}

struct Filter {
    const char* name;
    std::wstring process;  // the --process argument, empty for none
    bool showsProgram;
    bool showsTest;
};

void PrintTo(const Filter& filter, std::ostream* out) { *out << filter.name; }

// ListenerTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ProcessFilterTest : public ListenerTest, public ::testing::WithParamInterface<Filter> {};

TEST_P(ProcessFilterTest, ShowsOnlyTheNamedProgramInAnyCase) {
    const std::wstring process = GetParam().process;
    // An empty name leaves the option out altogether, because --process with an empty name is
    // itself refused.
    Listener listener(
        m_temp,
        L"--seconds 60" + (process.empty() ? L"" : L" --process " + wintest::Quoted(process)));
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    OutputDebugStringA(kTestLine);
    const DWORD program = RunProgram();
    // The same line before and after the program's run: both must be shown or neither, so one
    // sender's verdict must not carry over to the next.
    OutputDebugStringA(kTestLine);
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    const std::string output = listener.Output();
    EXPECT_EQ(LinesOf(output, program), GetParam().showsProgram ? ProgramLines() : Lines{})
        << output;
    EXPECT_EQ(LinesOf(output, GetCurrentProcessId()),
              GetParam().showsTest ? (Lines{kTestLineText, kTestLineText}) : Lines{})
        << output;
}

// CharUpperW changes the text in place, so this works on its own copy.
std::wstring Upper(std::wstring text) {
    CharUpperW(text.data());
    return text;
}

// The name must equal the whole file name, letter case aside: without its extension, as a mere
// ending or with its directory it matches nothing, and the output then has neither sender's lines.
INSTANTIATE_TEST_SUITE_P(
    Names, ProcessFilterTest,
    ::testing::Values(Filter{"None", L"", true, true},
                      Filter{"ProgramInOtherCase", L"qmlicensecmd.EXE", true, false},
                      Filter{"TestInUpperCase", Upper(wintest::ProgramName()), false, true},
                      Filter{"WithoutExtension", L"QMLicenseCmd", false, false},
                      Filter{"EndOfTheName", L"LicenseCmd.exe", false, false},
                      Filter{"FullPath", wintest::BuildDirectory() + L"\\QMLicenseCmd.exe", false,
                             false}),
    [](const ::testing::TestParamInfo<Filter>& testCase) { return testCase.param.name; });

struct BadArguments {
    const char* name;
    const wchar_t* arguments;
};

void PrintTo(const BadArguments& bad, std::ostream* out) { *out << bad.name; }

class BadArgumentsTest : public ::testing::TestWithParam<BadArguments> {};

TEST_P(BadArgumentsTest, GiveTheUsageLineAndExitCode2) {
    wintest::TempDirectory temp;
    Listener listener(temp, GetParam().arguments);
    // No Ctrl+C is needed, as the viewer ends by itself. A second listener also gives 2, so the
    // text checked below tells the cases apart.
    EXPECT_EQ(listener.Finish(), 2u);
    EXPECT_EQ(listener.Output(), "");
    const std::string errors = listener.Errors();
    // The line feed in front requires a line before the usage, and the line end behind it rules
    // out a longer usage line.
    EXPECT_NE(errors.find(std::string("\n") + kUsage + "\r\n"), std::string::npos) << errors;
}

// Near misses count as errors: "5s" begins with a valid number, the repeated option gives the same
// value twice, and 4294967296 is 2^32, which would wrap to 0 in 32 bits.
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
    [](const ::testing::TestParamInfo<BadArguments>& testCase) { return testCase.param.name; });

struct HelpCase {
    const char* name;
    const wchar_t* word;
    DWORD exitCode;
    bool usageOnStandardOutput;
};

void PrintTo(const HelpCase& c, std::ostream* out) { *out << c.name; }

class HelpTest : public ::testing::TestWithParam<HelpCase> {};

// Standard error is inherited from the test: what the viewer says there is not seen, only that
// the usage did not go to standard output.
TEST_P(HelpTest, GivesTheUsageWhereAskedAndAnUnknownOptionIsNoProgram) {
    const wintest::ProcessResult run = wintest::RunProcess(
        wintest::Quoted(wintest::BuildDirectory() + L"\\QMDebugView.exe") + L" " + GetParam().word);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    // rfind from position 0 can match only at the very start. Comparing with the flag also makes
    // the unknown option fail if the usage appears there.
    EXPECT_EQ(run.output.rfind(std::string(kUsage) + "\r\n", 0) == 0,
              GetParam().usageOnStandardOutput)
        << run.output;
}

INSTANTIATE_TEST_SUITE_P(Words, HelpTest,
                         ::testing::Values(HelpCase{"Help", L"--help", 0, true},
                                           HelpCase{"ShortHelp", L"-h", 0, true},
                                           HelpCase{"WindowsHelp", L"/?", 0, true},
                                           HelpCase{"UnknownOption", L"--bogus", 2, false}),
                         [](const ::testing::TestParamInfo<HelpCase>& testCase) {
                             return testCase.param.name;
                         });

}  // namespace
