// The run's event against the fake platform: which event each kind of run leaves, its insertion
// strings (masked and cut), and that a failing or hanging event log changes nothing else.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "entry/RunProgram.h"
#include "log/RunSummary.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/ClosingTexts.h"
#include "tests/support/LicenceManager.h"
#include "text/Utf8.h"

namespace {

using Strings = std::vector<std::wstring>;
using testsupport::kLicenceManagerKey;

// The closing lines as the event quotes them: without the empty line before them.
const std::wstring kCompleted = text::FromUtf8(testsupport::kAllCommandsCompleted.substr(1));
const std::wstring kHadErrors = text::FromUtf8(testsupport::kCommandLineHadErrors.substr(1));

// The log path is fixed at start-up, before any test sets the fake registry: "Legacy.log" joined
// to the fake's temporary directory, which ends in a backslash as GetTempPathW's does.
const wchar_t kLogPath[] = L"C:\\Temp\\\\Legacy.log";

class RunEventTest : public RunTest {
protected:
    // The one event of the run.
    static fake::ReportedEvent OnlyEvent() {
        const std::vector<fake::ReportedEvent>& reported = fake::Get().eventLog.reported;
        EXPECT_EQ(reported.size(), 1u);
        return reported.empty() ? fake::ReportedEvent{} : reported[0];
    }
};

struct EventCase {
    const char* name;
    const wchar_t* root;  // "Root", or null for none
    const wchar_t* cmdLine;
    const char* variable;  // a variable of the stand-in library, "NAME=value", or null
    int exitCode;
    std::uint16_t type;       // 1 error, 2 warning, 4 information
    std::uint32_t messageId;  // severity bits and the event ID
    Strings strings;          // the first four; the exit code, process id and log path follow
};

void PrintTo(const EventCase& value, std::ostream* out) { *out << value.name; }

class RunEventTableTest : public RunEventTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(RunEventTableTest, ReportsOneEventOfTheRunsKindWithItsStrings) {
    const EventCase& row = GetParam();
    if (row.root != nullptr) {
        SetRoot(row.root);
    }
    if (row.variable != nullptr) {
        const std::string assignment = row.variable;
        const size_t equals = assignment.find('=');
        setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
    }
    // The application lies in C:\QM, and in none of the places searched for it.
    fake::Get().programFiles = {L"C:\\QM\\QMLicenseManager.exe"};
    EXPECT_EQ(RunProgram(row.cmdLine), row.exitCode);
    const fake::ReportedEvent event = OnlyEvent();
    EXPECT_EQ(event.source, L"QMLicenseCmd");
    EXPECT_EQ(event.type, row.type);
    EXPECT_EQ(event.eventId, row.messageId);
    Strings expected = row.strings;
    expected.push_back(std::to_wstring(row.exitCode));
    expected.push_back(L"812");
    expected.push_back(kLogPath);
    EXPECT_EQ(event.strings, expected);
    EXPECT_EQ(fake::Get().eventLog.openSources, 0) << "the source is deregistered";
    ASSERT_FALSE(fake::Get().events.empty());
    EXPECT_EQ(fake::Get().events.back().channel, fake::Channel::EventLog)
        << "the event comes last, after the closing line or the exception record";
}

const std::wstring kNoApplicationFound =
    L"\"Root\" is empty, and QMLicenseManager.exe was found nowhere outside the current "
    L"directory.";

INSTANTIATE_TEST_SUITE_P(
    Runs, RunEventTableTest,
    ::testing::Values(
        EventCase{
            "Completed",
            nullptr,
            L"/family Pro /serialnumber 1234-5678 /firstname Ann /lastname Lee "
            L"/organizationname Acme /s",
            nullptr,
            0,
            4,
            0x400003E8,
            {kCompleted,
             L"/family Pro /serialnumber ******** /firstname Ann /lastname Lee "
             L"/organizationname Acme /s",
             L"the family \"Pro\", silently; user \"Ann Lee\"; organisation \"Acme\"", L"none"}},
        EventCase{"CompletedWithTheDashFlag",
                  nullptr,
                  L"/activate Pack 2.1 -serialnumber 1234 /s",
                  nullptr,
                  0,
                  4,
                  0x400003E8,
                  {kCompleted, L"/activate Pack 2.1 -serialnumber ******** /s",
                   L"the package \"Pack\" version \"2.1\", silently", L"none"}},
        EventCase{"EverythingWithTheWizard",
                  nullptr,
                  L"/all",
                  nullptr,
                  0,
                  4,
                  0x400003E8,
                  {kCompleted, L"/all", L"everything, with the wizard", L"none"}},
        EventCase{"CommandLineHadErrors",
                  nullptr,
                  L"/familly Pro /serialnumber 1 /s",
                  nullptr,
                  0,
                  2,
                  0x800003E9,
                  {kHadErrors, L"/familly Pro /serialnumber ******** /s", L"none",
                   L"ERROR: \"familly\" is not a recognized command line flag.\r\n"
                   L"ERROR: \"Pro\" is not a valid command line flag or argument."}},
        // A quoted serial number with a blank: the parser takes its second half for a stray
        // value, which its ERROR line quotes as the mask.
        EventCase{"QuotedSerialNumberWithABlank",
                  nullptr,
                  L"/family Pro /serialnumber \"1234 5678\" /s",
                  nullptr,
                  0,
                  2,
                  0x800003E9,
                  {kHadErrors, L"/family Pro /serialnumber ******** ******** /s",
                   L"the family \"Pro\", silently",
                   L"ERROR: \"********\" is not a valid command line flag or argument."}},
        EventCase{"FlagInsideAQuotedSerialNumber",
                  nullptr,
                  L"/serialnumber \"12 /bogus 34\"",
                  nullptr,
                  0,
                  2,
                  0x800003E9,
                  // The parser reads the flag inside the quotes as a flag: it is shown.
                  {kHadErrors, L"/serialnumber ******** /bogus ********", L"none",
                   L"ERROR: \"bogus\" is not a recognized command line flag.\r\n"
                   L"ERROR: \"********\" is not a valid command line flag or argument."}},
        EventCase{"MissingClient",
                  nullptr,
                  L"/family Pro",
                  "QM_LICENSING_NO_CLIENT=1",
                  0,
                  2,
                  0x800003E9,
                  {kHadErrors, L"/family Pro", L"none", L"ERROR: The client object is null"}},
        EventCase{"SilentWithoutSerialNumber",
                  nullptr,
                  L"/family Pro /s",
                  nullptr,
                  0,
                  2,
                  0x800003EA,
                  {kCompleted, L"/family Pro /s",
                   L"the family \"Pro\" version \"0.0.0\", with the wizard", L"none"}},
        // A batch file's empty %SERIAL%: two blanks; the mask falls on the next word, /s.
        EventCase{"SilentWithAnEmptySerialNumber",
                  nullptr,
                  L"/family Pro /serialnumber  /s",
                  nullptr,
                  0,
                  2,
                  0x800003EA,
                  // The empty word is the serial number; /s after it is read as the flag it is.
                  {kCompleted, L"/family Pro /serialnumber  /s",
                   L"the family \"Pro\" version \"0.0.0\", with the wizard", L"none"}},
        EventCase{"SilentComponentAlwaysOpensTheWizard",
                  nullptr,
                  L"/component Tool 2.0 /serialnumber 99 /s",
                  nullptr,
                  0,
                  2,
                  0x800003EA,
                  {kCompleted, L"/component Tool 2.0 /serialnumber ******** /s",
                   L"the component \"Tool\" version \"2.0\", with the wizard", L"none"}},
        // A value read from inside a quoted serial number is named as the mask.
        EventCase{"FamilyNameInsideAQuotedSerialNumber",
                  nullptr,
                  L"/serialnumber \"12 /family Pro\"",
                  nullptr,
                  0,
                  4,
                  0x400003E8,
                  {kCompleted, L"/serialnumber ******** /family ********",
                   L"the family \"********\" version \"0.0.0\", with the wizard", L"none"}},
        EventCase{
            "ExceptionFromTheLibrary",
            nullptr,
            L"/family Pro /serialnumber 1234 /s",
            "QM_LICENSING_FAIL=ActivateFamilySilently",
            1,
            1,
            0xC00003EB,
            {L"The licensing library failed in ActivateFamilySilently (injected by "
             L"QM_LICENSING_FAIL).",
             L"/family Pro /serialnumber ******** /s", L"the family \"Pro\", silently", L"none"}},
        EventCase{"ExceptionWithoutRoot",
                  nullptr,
                  L"",
                  nullptr,
                  1,
                  1,
                  0xC00003EB,
                  {text::FromUtf8(testsupport::kRootUnreadable), L"none", L"none", L"none"}},
        EventCase{"ApplicationOpened",
                  L"C:\\QM",
                  L"",
                  nullptr,
                  0,
                  4,
                  0x400003F2,
                  {L"C:\\QM\\QMLicenseManager.exe", L"none", L"none", L"none"}},
        EventCase{"ShellCouldNotOpen",
                  L"C:\\Old",
                  L"",
                  nullptr,
                  0,
                  2,
                  0x800003F3,
                  {L"The shell could not open C:\\Old\\QMLicenseManager.exe: the file was not "
                   L"found (2).",
                   L"none", L"none", L"none"}},
        EventCase{"NoApplicationFound",
                  L"",
                  L"",
                  nullptr,
                  0,
                  2,
                  0x800003F3,
                  {kNoApplicationFound, L"none", L"none", L"none"}},
        EventCase{"RootNotAbsolute",
                  L"bin",
                  L"",
                  nullptr,
                  0,
                  2,
                  0x800003F3,
                  {L"\"Root\" is not an absolute path, so nothing was started: bin", L"none",
                   L"none", L"none"}},
        // The serial number elsewhere on the command line is hidden there too, and in the request.
        EventCase{"SerialNumberRepeated",
                  nullptr,
                  L"/family SECRET /serialnumber SECRET /s",
                  nullptr,
                  0,
                  4,
                  0x400003E8,
                  {kCompleted, L"/family ******** /serialnumber ******** /s",
                   L"the family \"********\", silently", L"none"}}),
    [](const ::testing::TestParamInfo<EventCase>& testCase) { return testCase.param.name; });

// --- The cut --------------------------------------------------------------------------------

struct CutCase {
    const char* name;
    std::wstring cmdLine;
    std::wstring reported;  // the command-line string of the event
};

void PrintTo(const CutCase& value, std::ostream* out) { *out << value.name; }

class InsertionStringCutTest : public RunEventTest,
                               public ::testing::WithParamInterface<CutCase> {};

TEST_P(InsertionStringCutTest, KeepsAtMost8000UnitsEndingInTheCutMark) {
    RunProgram(GetParam().cmdLine.c_str());
    const fake::ReportedEvent event = OnlyEvent();
    ASSERT_EQ(event.strings.size(), 7u);
    EXPECT_EQ(event.strings[1], GetParam().reported);
}

// "/all " and a value word: the run has errors, and the ERROR line quotes the value too.
std::wstring LongCommandLine(size_t units) { return L"/all " + std::wstring(units - 5, L'x'); }

const std::wstring kPairAcrossTheCut =
    L"/all " + std::wstring(7988, L'x') + L"\xD83D\xDE00" + std::wstring(200, L'z');

INSTANTIATE_TEST_SUITE_P(
    Lengths, InsertionStringCutTest,
    ::testing::Values(
        CutCase{"Exactly8000", LongCommandLine(8000), LongCommandLine(8000)},
        CutCase{"8001", LongCommandLine(8001), LongCommandLine(8001).substr(0, 7994) + L" [cut]"},
        // A surrogate pair in units 7994 and 7995 (counted from 1) is not split: both go.
        CutCase{"PairAcrossTheCut", kPairAcrossTheCut,
                kPairAcrossTheCut.substr(0, 7993) + L" [cut]"}),
    [](const ::testing::TestParamInfo<CutCase>& testCase) { return testCase.param.name; });

TEST_F(RunEventTest, EveryLongStringIsCutTheSameWay) {
    const std::wstring name(9000, L'n');
    RunProgram((L"/bogus " + name).c_str());
    const fake::ReportedEvent event = OnlyEvent();
    ASSERT_EQ(event.strings.size(), 7u);
    EXPECT_EQ(event.strings[3].size(), 8000u);
    EXPECT_EQ(event.strings[3].substr(7994), L" [cut]");
    EXPECT_EQ(event.strings[3].substr(0, 7994),
              (L"ERROR: \"bogus\" is not a recognized command line flag.\r\nERROR: \"" + name)
                  .substr(0, 7994));
}

// Thousands of stray words: the event shows the first ERROR lines, cut as any long string, and
// the run keeps no more of them than that.
TEST_F(RunEventTest, ManyErrorLinesAreCutAndNotAllKept) {
    std::wstring cmdLine = L"/s";
    std::wstring joined;
    for (int i = 0; i < 3000; ++i) {
        const std::wstring word = L"w" + std::to_wstring(i);
        cmdLine += L" " + word;
        joined += (i == 0 ? L"" : L"\r\n") + (L"ERROR: \"" + word) +
                  L"\" is not a valid command line flag or argument.";
    }
    RunProgram(cmdLine.c_str());
    const fake::ReportedEvent event = OnlyEvent();
    ASSERT_EQ(event.strings.size(), 7u);
    EXPECT_EQ(event.strings[3], joined.substr(0, 7994) + L" [cut]");
    // Each line is about 55 units: some 150 of them reach past the cut.
    EXPECT_LT(RunSummary::ErrorLines().size(), 200u);
}

// Stray words whose ERROR lines have the given lengths (each at least 56 units: the line's text
// around its word), after "/s"; the lines as the event joins them.
struct StrayWords {
    std::wstring cmdLine = L"/s";
    std::wstring joined;
};

StrayWords StrayWordsWithLineLengths(const std::vector<size_t>& lengths) {
    StrayWords words;
    for (size_t length : lengths) {
        const std::wstring line = L"ERROR: \"" + std::wstring(length - 55, L'w') +
                                  L"\" is not a valid command line flag or argument.";
        EXPECT_EQ(line.size(), length);
        words.cmdLine += L" " + std::wstring(length - 55, L'w');
        words.joined += (words.joined.empty() ? L"" : L"\r\n") + line;
    }
    return words;
}

struct ErrorLinesCase {
    const char* name;
    size_t lastLineBeforeMore;  // the length of line 78, after 77 lines of 100 units
    size_t reportedUnits;       // of the joined lines, before the cut mark
};

void PrintTo(const ErrorLinesCase& value, std::ostream* out) { *out << value.name; }

class ErrorLinesAtTheCutTest : public RunEventTest,
                               public ::testing::WithParamInterface<ErrorLinesCase> {};

// 77 lines of 100 units join to 7,852; line 78 and the ten after it decide where the cut falls.
TEST_P(ErrorLinesAtTheCutTest, AreCutWithTheMarkWhenMoreFollow) {
    std::vector<size_t> lengths(77, 100);
    lengths.push_back(GetParam().lastLineBeforeMore);
    lengths.insert(lengths.end(), 10, 100);
    const StrayWords words = StrayWordsWithLineLengths(lengths);
    RunProgram(words.cmdLine.c_str());
    const fake::ReportedEvent event = OnlyEvent();
    ASSERT_EQ(event.strings.size(), 7u);
    EXPECT_EQ(event.strings[3], words.joined.substr(0, GetParam().reportedUnits) + L" [cut]");
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, ErrorLinesAtTheCutTest,
    ::testing::Values(
        // The kept lines join to exactly 8,000 units: one more line is kept, to show the cut.
        ErrorLinesCase{"KeptLinesJoinToExactly8000", 146, 7994},
        // The 7,994th unit is the CR of a line end: the cut goes before it, not between CR and LF.
        ErrorLinesCase{"CutBetweenCarriageReturnAndLineFeed", 139, 7993}),
    [](const ::testing::TestParamInfo<ErrorLinesCase>& testCase) { return testCase.param.name; });

// A long serial number repeated after the flags: its ERROR lines are short once scrubbed, and all
// of them are shown, with no cut.
TEST_F(RunEventTest, ErrorLinesAreKeptAsTheEventShowsThem) {
    const std::wstring serial(1000, L'S');
    std::wstring cmdLine = L"/serialnumber " + serial + L" /s";
    std::wstring joined;
    for (int i = 0; i < 20; ++i) {
        cmdLine += L" " + serial;
        joined += std::wstring(i == 0 ? L"" : L"\r\n") +
                  L"ERROR: \"********\" is not a valid command line flag or argument.";
    }
    RunProgram(cmdLine.c_str());
    const fake::ReportedEvent event = OnlyEvent();
    ASSERT_EQ(event.strings.size(), 7u);
    EXPECT_EQ(event.strings[3], joined);
}

// --- An event log that fails or never answers -----------------------------------------------

struct AdapterCase {
    const char* name;
    std::function<void(fake::Platform&)> arrange;
    int openSourcesAfter;    // sources left registered
    int workersLeftRunning;  // worker threads the run stopped waiting for
    std::uint64_t waitedMs;  // fake time the event cost the run
};

void PrintTo(const AdapterCase& value, std::ostream* out) { *out << value.name; }

class EventLogFailureTest : public RunEventTest,
                            public ::testing::WithParamInterface<AdapterCase> {};

// The run without its event, as a transcript: what the run did besides reporting.
std::vector<std::string> TranscriptWithoutEvents() {
    std::vector<std::string> lines;
    for (const std::string& line : fake::Get().Transcript()) {
        if (line.rfind("eventlog: ", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST_P(EventLogFailureTest, ChangesNothingElseAndCostsAtMostTwoSeconds) {
    const wchar_t cmdLine[] = L"/family Pro /serialnumber 1234 /s /bogus";
    // One local time for both runs: the records' times must not part them across a second.
    std::tm local = {};
    local.tm_year = 126;
    local.tm_mday = 30;
    local.tm_mon = 11;
    fake::Get().localTime = local;
    const int baselineExitCode = RunProgram(cmdLine);
    const std::vector<std::string> baseline = TranscriptWithoutEvents();
    ASSERT_EQ(fake::Get().eventLog.reported.size(), 1u);

    fake::Reset();
    fake::Get().localTime = local;
    GetParam().arrange(fake::Get());
    const std::uint64_t start = fake::Get().tickCount;
    EXPECT_EQ(RunProgram(cmdLine), baselineExitCode);
    EXPECT_EQ(fake::Get().tickCount - start, GetParam().waitedMs);
    EXPECT_EQ(fake::Get().Transcript(), baseline) << "no event, and nothing else changed";
    EXPECT_TRUE(fake::Get().eventLog.reported.empty());
    EXPECT_EQ(fake::Get().eventLog.openSources, GetParam().openSourcesAfter);
    EXPECT_EQ(fake::Get().workerThreads.leftRunning, GetParam().workersLeftRunning);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, EventLogFailureTest,
    ::testing::Values(
        AdapterCase{"NoServiceOrAccessDenied",
                    [](fake::Platform& p) { p.eventLog.refuseRegister = true; }, 0, 0, 0},
        AdapterCase{"FullLog", [](fake::Platform& p) { p.eventLog.refuseReport = true; }, 0, 0, 0},
        AdapterCase{"NoThread", [](fake::Platform& p) { p.workerThreads.refuseCreate = true; }, 0,
                    0, 0},
        AdapterCase{"RegisterNeverReturns",
                    [](fake::Platform& p) { p.eventLog.hangIn = fake::EventLogHang::Register; }, 0,
                    1, 2000},
        AdapterCase{"ReportNeverReturns",
                    [](fake::Platform& p) { p.eventLog.hangIn = fake::EventLogHang::Report; }, 1, 1,
                    2000}),
    [](const ::testing::TestParamInfo<AdapterCase>& testCase) { return testCase.param.name; });

// --- The last-chance handler ----------------------------------------------------------------

using RunEventDeathTest = RunEventTest;

void RunWithNothingAbove(const wchar_t* cmdLine) noexcept { RunProgram(cmdLine); }

TEST_F(RunEventDeathTest, LastChanceHandlerReportsTheUnhandledExceptionOnce) {
    fake::Get().eventLog.echoToStderr = true;
    fake::Get().refuseNarrowing = true;  // the narrowing in HandleException fails
    EXPECT_EXIT(RunWithNothingAbove(L""), ::testing::ExitedWithCode(1),
                "^event type 1 id 0xC00003EC: Conversion from WideChar to MultiByte failed\\.  "
                "Please check the content of the string and/or locale settings\\. \\| none \\| "
                "none \\| none \\| 1 \\| 812 \\| [^|]*Legacy\\.log\n$");
}

}  // namespace
