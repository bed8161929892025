// The run driver against the fake platform: both branches, the funnel, the closing lines and the
// arguments record, checked as one ordered transcript of what the run did.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "RunFixture.h"
#include "entry/RunProgram.h"
#include "exception/Exception.h"
#include "platform/CodePage.h"
#include "platform/Registry.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/ClosingTexts.h"
#include "tests/support/FakeTranscript.h"
#include "tests/support/LicenceManager.h"
#include "tests/support/MaskingCases.h"
#include "tests/support/NearMissSerialCases.h"
#include "tests/support/SecretOutputChecks.h"

namespace {

using Transcript = std::vector<std::string>;

using testsupport::kExceptionOccurred;
using testsupport::kLicenceManagerKey;
using testsupport::kUnhandledException;
const std::string kAllCommandsCompleted = "debug: " + testsupport::kAllCommandsCompleted;
const std::string kCommandLineHadErrors = "debug: " + testsupport::kCommandLineHadErrors;
// Kept without a channel prefix because the same text is expected both in the debug line, after
// the "exception occurred" words, and in the log record, after "[Exception]".
const std::string kRootUnreadable = testsupport::kRootUnreadable;
// The run's event, as the transcript shows it: its type and the ID that Event Viewer shows.
const std::string kEventCompleted = "eventlog: type 4 id 1000";
// The type numbers are those of the Windows event log: 4 is information, 2 a warning, 1 an error.
// This event is expected for a bad command line and for a missing client alike.
const std::string kEventHadErrors = "eventlog: type 2 id 1001";
const std::string kEventException = "eventlog: type 1 id 1003";

// Every record of the run is detailed and carries the fake process's identity and tag.
void ExpectFakeIdentity(const testsupport::LogRecord& record) {
    // The checks are EXPECT and not ASSERT, so that one wrong field does not hide the others, and
    // the message streamed in tells which of the run's records is the wrong one.
    EXPECT_EQ(record.processId, 812u) << record.message;
    EXPECT_EQ(record.threadId, 96u) << record.message;
    EXPECT_EQ(record.tag, std::string("QMLicenseCmd.exe *32")) << record.message;
}

// For a test that looks at a single record: the shared helper splits the appended text into its
// fields, the identity is checked on the way, and only the message goes back to the caller.
std::string RecordMessage(const std::string& appended) {
    testsupport::LogRecord record;
    const std::string message = testsupport::RecordMessage(appended, &record);
    ExpectFakeIdentity(record);
    return message;
}

// Every event of the run in order, log records by their message.
Transcript RunTranscript() {
    // The helper returns the lines and fills the parsed records on the side. Checking the identity
    // here lets the expected transcripts leave it out, and still no test that compares a
    // transcript can miss a record with a wrong process, thread or tag.
    std::vector<testsupport::LogRecord> records;
    const Transcript lines = testsupport::MessageTranscript(&records);
    for (const testsupport::LogRecord& record : records) {
        ExpectFakeIdentity(record);
    }
    return lines;
}

// --- No-argument branch ---------------------------------------------------------------------

struct RootCase {
    const char* name;
    const wchar_t* root;
    // Goes into both the PATH and the fake's list of existing programs, so one field decides
    // whether a search and the shell can find the application.
    const wchar_t* installedIn;  // the directory that holds the application, or null
    // Not null does not mean that the application opened. It is compared with the installed path
    // to choose the expected event.
    const char* asked;           // what the shell is asked to open, or null for nothing
};

// GoogleTest finds this overload by the argument's type when it prints a failing parameter.
// Without it the case would show up as a dump of bytes.
void PrintTo(const RootCase& value, std::ostream* out) { *out << value.name; }

// RunTest comes along as a base so that every case gets the fresh platform and cleared variables
// of its SetUp. The interface adds only GetParam.
class NoArgumentBranchTest : public RunTest, public ::testing::WithParamInterface<RootCase> {};

// The shell opens the application where it lies; the event says 1010 only when it did.
TEST_P(NoArgumentBranchTest, OpensTheApplicationItFoundAndWritesNoRecord) {
    SetRoot(GetParam().root);
    // Success needs the path asked for to be the path installed. With Root "C:\QM" and the
    // application in "D:\Tools", the shell is asked for C:\QM\QMLicenseManager.exe, which differs
    // from D:\Tools\QMLicenseManager.exe, so opens stays false and event 1011 is expected although
    // the shell was called.
    bool opens = false;
    if (GetParam().installedIn != nullptr) {
        const std::wstring application =
            std::wstring(GetParam().installedIn) + L"\\QMLicenseManager.exe";
        fake::Get().environment[L"PATH"] = GetParam().installedIn;
        fake::Get().programFiles.push_back(application);
        opens = GetParam().asked != nullptr && fake::ToUtf8(application) == GetParam().asked;
    }
    // The event comes after CoUninitialize, once the branch has finished with COM. The shell's
    // line is missing here because some roots never reach the shell.
    Transcript expected = {"com: CoInitializeEx 6", "com: CoUninitialize",
                           opens ? "eventlog: type 4 id 1010" : "eventlog: type 2 id 1011"};
    if (GetParam().asked != nullptr) {
        // Index 1 is the place between the two COM calls: the shell must be asked while COM is
        // initialized. A case with a path thus expects four lines, one without expects three.
        expected.insert(expected.begin() + 1,
                        std::string("shell: open ") + GetParam().asked + " 5");
    }
    // The exit code is 0 for every root in the list, also when nothing was opened. Only the event
    // tells the difference.
    EXPECT_EQ(RunProgram(L""), 0);
    EXPECT_EQ(RunTranscript(), expected);
}

// The cases fall into three groups. A full path is tidied and handed to the shell, whether or not
// the application is there. An empty Root falls back to a search, which finds D:\Tools or nothing.
// A relative, incomplete or device path never reaches the shell, even where the application could
// be found elsewhere.
INSTANTIATE_TEST_SUITE_P(
    Roots, NoArgumentBranchTest,
    ::testing::Values(
        RootCase{"Directory", L"C:\\QM", L"C:\\QM", "C:\\QM\\QMLicenseManager.exe"},
        RootCase{"DirectoryEndingInABackslash", L"C:\\QM\\", L"C:\\QM",
                 "C:\\QM\\QMLicenseManager.exe"},
        // Whether it exists is the shell's to say when "Root" names the directory: it says not.
        RootCase{"DirectoryWithoutTheApplication", L"C:\\QM", L"D:\\Tools",
                 "C:\\QM\\QMLicenseManager.exe"},
        RootCase{"EmptyAndTheApplicationFound", L"", L"D:\\Tools",
                 "D:\\Tools\\QMLicenseManager.exe"},
        RootCase{"EmptyAndTheApplicationNowhere", L"", nullptr, nullptr},
        RootCase{"ServerShare", L"\\\\srv\\qm", L"\\\\srv\\qm",
                 "\\\\srv\\qm\\QMLicenseManager.exe"},
        // The path handed to the shell and named in the event is the one Windows opens.
        RootCase{"ServerShareWithSlashes", L"//srv/qm/", L"\\\\srv\\qm",
                 "\\\\srv\\qm\\QMLicenseManager.exe"},
        RootCase{"TrailingDot", L"C:\\QM.", L"C:\\QM", "C:\\QM\\QMLicenseManager.exe"},
        RootCase{"DotsInside", L"C:\\Tools.\\..\\QM\\.\\\\", L"C:\\QM",
                 "C:\\QM\\QMLicenseManager.exe"},
        // A directory's trailing blank is part of its name for Windows.
        RootCase{"TrailingBlank", L"C:\\QM ", L"C:\\QM ", "C:\\QM \\QMLicenseManager.exe"},
        // A relative "Root" would start a program below the current directory, even with the
        // application on PATH: a Root without the application.
        RootCase{"Relative", L"bin", L"D:\\Tools", nullptr},
        RootCase{"CurrentDirectory", L".", nullptr, nullptr},
        RootCase{"DriveRelative", L"C:bin", nullptr, nullptr},
        RootCase{"FromTheCurrentDrivesRoot", L"\\bin", nullptr, nullptr},
        // No server and share, or a device path: no directory of the application either.
        RootCase{"TwoBackslashes", L"\\\\", nullptr, nullptr},
        RootCase{"TwoSlashes", L"//", nullptr, nullptr},
        RootCase{"ServerWithoutShare", L"\\\\srv\\", nullptr, nullptr},
        RootCase{"DeviceNamespace", L"\\\\.\\", nullptr, nullptr},
        RootCase{"DeviceNul", L"\\\\.\\NUL", nullptr, nullptr},
        RootCase{"Win32FileNamespace", L"\\\\?\\bin", nullptr, nullptr},
        RootCase{"Win32FileNamespaceWithADrive", L"\\\\?\\C:\\QM", L"C:\\QM", nullptr}),
    [](const ::testing::TestParamInfo<RootCase>& testCase) { return testCase.param.name; });

// What the shell answered, in the event; the run's other output stays as it is.
TEST_F(RunTest, ShellsAnswerIsTheEventsOutcome) {
    // The first two rows are the two sides of the border: ShellExecute reports success by a value
    // above 32, so 33 counts as opened and 32 as a failure. The last row, 17, shows the general
    // wording for a code without a text of its own.
    const struct {
        std::intptr_t answer;
        const char* event;
        const wchar_t* outcome;
    } cases[] = {
        {33, "eventlog: type 4 id 1010", L"C:\\QM\\QMLicenseManager.exe"},
        {32, "eventlog: type 2 id 1011",
         L"The shell could not open C:\\QM\\QMLicenseManager.exe: a library the shell needs was "
         L"not found (32)."},
        {0, "eventlog: type 2 id 1011",
         L"The shell could not open C:\\QM\\QMLicenseManager.exe: the system is out of memory or "
         L"resources (0)."},
        {2, "eventlog: type 2 id 1011",
         L"The shell could not open C:\\QM\\QMLicenseManager.exe: the file was not found (2)."},
        {5, "eventlog: type 2 id 1011",
         L"The shell could not open C:\\QM\\QMLicenseManager.exe: access was denied (5)."},
        {31, "eventlog: type 2 id 1011",
         L"The shell could not open C:\\QM\\QMLicenseManager.exe: no application is associated "
         L"with "
         L"the file (31)."},
        {17, "eventlog: type 2 id 1011",
         L"The shell could not open C:\\QM\\QMLicenseManager.exe: the shell gave an error (17)."},
    };
    for (const auto& c : cases) {
        // All rows share one SetUp, so the platform is reset by hand. Otherwise events of earlier
        // rows would stay in the transcript and the check for exactly one reported event would
        // fail from the second row on. Root has to be set again afterwards.
        fake::Reset();
        SetRoot(L"C:\\QM");
        // No program is listed as installed here, so the result rests on this answer alone and not
        // on what the fake finds.
        fake::Get().shellAnswer = c.answer;
        EXPECT_EQ(RunProgram(L""), 0) << c.answer;
        EXPECT_EQ(RunTranscript(),
                  (Transcript{"com: CoInitializeEx 6", "shell: open C:\\QM\\QMLicenseManager.exe 5",
                              "com: CoUninitialize", c.event}))
            << c.answer;
        // ASSERT stops the test before the next line reads element 0 of an empty list.
        ASSERT_EQ(fake::Get().eventLog.reported.size(), 1u);
        EXPECT_EQ(fake::Get().eventLog.reported[0].strings[0], c.outcome) << c.answer;
    }
}

// Absolute or not is decided on the expanded text.
TEST_F(RunTest, ExpandableRootIsJudgedAfterItsExpansion) {
    // The stored text becomes "bin\app", which is relative, so the shell is not asked and the
    // event is 1011. In the second half the same variable holds "C:\QM", and the expanded text is
    // a full path that opens.
    fake::Get().environment[L"QMDIR"] = L"bin";
    fake::Get().registry[kLicenceManagerKey][L"Root"] =
        fake::StringValue(L"%QMDIR%\\app", platform::kRegExpandSz);
    EXPECT_EQ(RunProgram(L""), 0);
    EXPECT_EQ(RunTranscript(), (Transcript{"com: CoInitializeEx 6", "com: CoUninitialize",
                                           "eventlog: type 2 id 1011"}));
    // The second half needs an empty transcript, and the reset also takes the variable and the
    // registry value with it. Both are therefore set again below.
    fake::Reset();
    fake::Get().environment[L"QMDIR"] = L"C:\\QM";
    fake::Get().programFiles.push_back(L"C:\\QM\\QMLicenseManager.exe");
    fake::Get().registry[kLicenceManagerKey][L"Root"] =
        fake::StringValue(L"%QMDIR%", platform::kRegExpandSz);
    EXPECT_EQ(RunProgram(L""), 0);
    EXPECT_EQ(RunTranscript(),
              (Transcript{"com: CoInitializeEx 6", "shell: open C:\\QM\\QMLicenseManager.exe 5",
                          "com: CoUninitialize", "eventlog: type 4 id 1010"}));
}

// What the no-argument branch tells its driver, for the run's event.
TEST_F(RunTest, NoArgumentBranchSaysWhatItDid) {
    // The branch is called directly because the run's event cannot tell these outcomes apart: all
    // three failures end as 1011. "C:\Old" is a full path without a listed program, so the shell
    // is asked and refuses. With an empty Root no PATH is set, so the search finds nothing
    // although the program exists in C:\QM.
    const struct {
        const wchar_t* root;
        LaunchOutcome outcome;
    } cases[] = {
        {L"C:\\QM", LaunchOutcome::Opened},        {L"C:\\Old", LaunchOutcome::ShellCouldNotOpen},
        {L"", LaunchOutcome::ApplicationNotFound}, {L"bin", LaunchOutcome::RootNotAbsolute},
        {L".", LaunchOutcome::RootNotAbsolute},
    };
    for (const auto& c : cases) {
        fake::Reset();
        SetRoot(c.root);
        fake::Get().programFiles.push_back(L"C:\\QM\\QMLicenseManager.exe");
        EXPECT_EQ(OpenLicenceManagerApplication(), c.outcome) << fake::ToUtf8(c.root);
    }
}

TEST_F(RunTest, MissingKeyOrRootValueIsReportedAsAnExceptionAndStartsNothing) {
    // Root is read after COM has been initialized, and the exception leaves the branch before the
    // shell or CoUninitialize is reached. The same text then goes to the debug output and the log,
    // and the run ends with event 1003 and exit code 1.
    const Transcript expected = {"com: CoInitializeEx 6",
                                 "debug: " + kExceptionOccurred + kRootUnreadable,
                                 "log: [Exception]" + kRootUnreadable, kEventException};
    EXPECT_EQ(RunProgram(L""), 1);
    EXPECT_EQ(RunTranscript(), expected) << "no key";

    fake::Reset();
    // The key now exists with a different value in it, so this run fails on the missing value and
    // not on the missing key. Both must give the same transcript.
    fake::Get().registry[kLicenceManagerKey][L"Data"] = fake::StringValue(L"C:\\Logs");
    EXPECT_EQ(RunProgram(L""), 1);
    EXPECT_EQ(RunTranscript(), expected) << "key without Root";
}

TEST_F(RunTest, RootWithACharacterThatCannotStandInAPathIsReportedAndStartsNothing) {
    // Unlike a relative Root, which ends as event 1011 with exit code 0, a character that is
    // illegal in a path raises an exception, so this run gives 1003 and exit code 1.
    SetRoot(L"C:\\Q|M");
    EXPECT_EQ(RunProgram(L""), 1);
    EXPECT_EQ(RunTranscript(),
              (Transcript{"com: CoInitializeEx 6",
                          "debug: " + kExceptionOccurred + "Illegal characters in path.",
                          "log: [Exception]Illegal characters in path.", kEventException}));
}

// --- Argument branch ------------------------------------------------------------------------

TEST_F(RunTest, CleanParseRecordsTheMaskedArgumentsFirstAndClosesWithSuccess) {
    EXPECT_EQ(RunProgram(L"/family Pro /serialnumber 1234-5678 /s"), 0);
    EXPECT_EQ(RunTranscript(),
              (Transcript{"log: Arguments passed: /family Pro /serialnumber ******** /s.",
                          "licensing: CreateClient(\"en-US\")", "licensing: UpdateSerialNumbers()",
                          "debug: Activating a family.",
                          "licensing: ActivateFamilySilently(\"Pro\", \"1234-5678\", \"\", \"\", "
                          "\"\", 0)",
                          kAllCommandsCompleted, kEventCompleted}));
}

TEST_F(RunTest, RebootRequestChangesNeitherTheOutputNorTheExitCode) {
    // A reboot request alone dispatches no activation, so only the client's creation and the
    // update stand between the arguments record and the closing line.
    EXPECT_EQ(RunProgram(L"/reboot true"), 0);
    EXPECT_EQ(
        RunTranscript(),
        (Transcript{"log: Arguments passed: /reboot true.", "licensing: CreateClient(\"en-US\")",
                    "licensing: UpdateSerialNumbers()", kAllCommandsCompleted, kEventCompleted}));
}

TEST_F(RunTest, ParseWithErrorsClosesWithTheErrorLineAndStillExitsWithZero) {
    // An error in the words does not stop the run: each error goes to the log and then to the
    // debug output, and the client is still created and updated afterwards. The error shows in the
    // closing line and the event, while the exit code stays 0 without "/exitcodes detailed".
    EXPECT_EQ(RunProgram(L"/bogus"), 0);
    const std::string error = "ERROR: \"bogus\" is not a recognized command line flag.";
    EXPECT_EQ(RunTranscript(),
              (Transcript{"log: Arguments passed: /bogus.", "log: " + error, "debug: " + error,
                          "licensing: CreateClient(\"en-US\")", "licensing: UpdateSerialNumbers()",
                          kCommandLineHadErrors, kEventHadErrors}));
}

TEST_F(RunTest, MissingClientClosesWithTheErrorLineAndStillExitsWithZero) {
    // The variable must be set before the run and lives in the process's environment, so it would
    // leak into later tests if TearDown did not reset it. The missing client is noticed only at
    // the activation: the update and the announcement still come before the error.
    setenv("QM_LICENSING_NO_CLIENT", "1", 1);
    const std::string error = "ERROR: The client object is null";
    EXPECT_EQ(RunProgram(L"/family Pro"), 0);
    EXPECT_EQ(
        RunTranscript(),
        (Transcript{"log: Arguments passed: /family Pro.", "licensing: CreateClient(\"en-US\")",
                    "licensing: UpdateSerialNumbers()", "debug: Activating a family.",
                    "log: " + error, "debug: " + error, kCommandLineHadErrors, kEventHadErrors}));
}

TEST_F(RunTest, ExceptionFromParseFollowsTheArgumentsRecordAndWritesNoClosingLine) {
    setenv("QM_LICENSING_FAIL", "UpdateSerialNumbers", 1);
    const std::string message =
        "The licensing library failed in UpdateSerialNumbers (injected by QM_LICENSING_FAIL).";
    EXPECT_EQ(RunProgram(L"/s"), 1);
    EXPECT_EQ(
        RunTranscript(),
        (Transcript{"log: Arguments passed: /s.", "licensing: CreateClient(\"en-US\")",
                    "licensing: UpdateSerialNumbers()", "debug: " + kExceptionOccurred + message,
                    "log: [Exception]" + message, kEventException}));
}

// A listener that takes no line would hold up the run once for every line offered. These cases fix
// how long the run may wait in all and which lines it still offers.
struct StalledListenerCase {
    const char* name;
    const wchar_t* cmdLine;
    const char* failure;  // QM_LICENSING_FAIL, or null
    Transcript offered;   // the lines offered to the listener, each as "<timeout ms> <text>"
};

void PrintTo(const StalledListenerCase& value, std::ostream* out) { *out << value.name; }

class StalledListenerTest : public RunTest,
                            public ::testing::WithParamInterface<StalledListenerCase> {};

TEST_P(StalledListenerTest, IsOfferedTheFirstLineAndThenOnlyTheClosingLine) {
    // An empty optional stands for a listener that never takes a line. The check at the end of the
    // test confirms it: lines were offered, but none arrived.
    fake::Get().debugListenerTakesAfter = std::nullopt;
    if (GetParam().failure != nullptr) {
        setenv("QM_LICENSING_FAIL", GetParam().failure, 1);
    }
    RunProgram(GetParam().cmdLine);
    Transcript offered;
    // The timeout is part of the compared text, so a change in how the waiting time is divided
    // fails the test just as a missing line does.
    for (const fake::DebugOffer& offer : fake::Get().debugOffers) {
        offered.push_back(std::to_string(offer.timeoutMilliseconds) + " " + offer.text);
    }
    EXPECT_EQ(offered, GetParam().offered);
    EXPECT_EQ(fake::Get().Lines(fake::Channel::Debug), Transcript{});
}

// The timeouts add up to 10000 ms at most. An ordinary first line gets 9000, which leaves 1000 for
// the closing line. When the closing line is the first one, as in the last case, it gets the whole
// 10000. "/a /b /c" gives three errors, but after the first has timed out the second and third are
// not offered.
INSTANTIATE_TEST_SUITE_P(
    Runs, StalledListenerTest,
    ::testing::Values(
        StalledListenerCase{"ParseWithErrors",
                            L"/a /b /c",
                            nullptr,
                            {"9000 ERROR: \"a\" is not a recognized command line flag.",
                             "1000 " + testsupport::kCommandLineHadErrors}},
        StalledListenerCase{"ExceptionAfterAnError",
                            L"/a /s",
                            "UpdateSerialNumbers",
                            {"9000 ERROR: \"a\" is not a recognized command line flag.",
                             "1000 " + kExceptionOccurred +
                                 "The licensing library failed in UpdateSerialNumbers "
                                 "(injected by QM_LICENSING_FAIL)."}},
        StalledListenerCase{
            "ExceptionFirst", L"", nullptr, {"10000 " + kExceptionOccurred + kRootUnreadable}}),
    [](const ::testing::TestParamInfo<StalledListenerCase>& testCase) {
        return testCase.param.name;
    });

class ArgumentsRecordMaskingTest : public RunTest,
                                   public ::testing::WithParamInterface<testsupport::MaskingCase> {
};

TEST_P(ArgumentsRecordMaskingTest, MasksTheSerialNumberOnlyInTheRecord) {
    // The exit code is not looked at, since this test is about the record alone.
    RunProgram(GetParam().commandLine);
    // The arguments record is the first of the run's records, so element 0 is the one to compare.
    // The check before it keeps an empty log from being indexed.
    ASSERT_FALSE(fake::Get().Lines(fake::Channel::Log).empty());
    EXPECT_EQ(RecordMessage(fake::Get().Lines(fake::Channel::Log)[0]),
              std::string("Arguments passed: ") + GetParam().recorded + ".");
}

// No name function is given, so GoogleTest numbers these cases by their place in the shared list.
// Inserting a row shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Words, ArgumentsRecordMaskingTest,
                         ::testing::ValuesIn(testsupport::kMaskingCases));

// The serial number in every form it is passed, and wherever the run would write it: the parser
// reads as ever, the library gets the clear text, and no record or debug line shows it.
const std::string kCreateClient = "licensing: CreateClient(\"en-US\")";
const std::string kUpdate = "licensing: UpdateSerialNumbers()";

// The run's event is one more text the run writes.
void ExpectNoSecretInTheRunsEvent(const std::vector<std::wstring>& secrets) {
    // An ASSERT leaves only this helper and not the test that called it. It also requires the
    // function to return void.
    ASSERT_EQ(fake::Get().eventLog.reported.size(), 1u);
    // Every string of the event is searched, not only the one with the command line, because an
    // error or exception text could carry the number as well.
    for (const std::wstring& text : fake::Get().eventLog.reported[0].strings) {
        for (const std::wstring& secret : secrets) {
            EXPECT_EQ(text.find(secret), std::wstring::npos) << fake::ToUtf8(text);
        }
    }
}

class SecretsTest : public RunTest,
                    public ::testing::WithParamInterface<testsupport::NearMissSerialCase> {};

// What only the fakes show is added to the shared rows: where each debug line falls among the
// records and the library's calls, the fake's culture and the run's event.
TEST_P(SecretsTest, AreHiddenInEveryRecordAndDebugLine) {
    const testsupport::NearMissSerialCase& form = GetParam();
    EXPECT_EQ(RunProgram(form.commandLine), 0);
    // The expected transcript is built in the order of the run: the arguments record, each error
    // as a pair of log and debug line, the two library calls, the request if one was dispatched,
    // then the closing line and the event.
    Transcript expected = {std::string("log: Arguments passed: ") + form.recorded + "."};
    for (const std::string& error : form.errors) {
        expected.push_back("log: " + error);
        expected.push_back("debug: " + error);
    }
    expected.push_back(kCreateClient);
    expected.push_back(kUpdate);
    // A row without a dispatch expects the parser to find no request in the words, so nothing may
    // stand between UpdateSerialNumbers and the closing line.
    if (form.dispatch) {
        expected.push_back(std::string("debug: ") + form.dispatch->announcement);
        expected.push_back(std::string("licensing: ") + form.dispatch->call);
    }
    // Fixed for all rows: each of these forms must count as a command line with errors, so a row
    // that parses without any does not belong in this list.
    expected.push_back(kCommandLineHadErrors);
    expected.push_back(kEventHadErrors);
    EXPECT_EQ(RunTranscript(), expected);
    ExpectNoSecretInTheRunsEvent(form.secrets);
}

INSTANTIATE_TEST_SUITE_P(Forms, SecretsTest, ::testing::ValuesIn(testsupport::kNearMissSerialCases),
                         [](const ::testing::TestParamInfo<testsupport::NearMissSerialCase>& form) {
                             return form.param.name;
                         });

// The run's outputs as the fakes hold them: the debug lines and the event's strings in UTF-8, the
// records narrowed by the fake's code page.
testsupport::RunOutputs Outputs() {
    testsupport::RunOutputs run;
    run.debug = fake::Get().Lines(fake::Channel::Debug);
    for (const std::string& record : fake::Get().Lines(fake::Channel::Log)) {
        // Going through RecordMessage takes the record's other fields away, so the shared checks
        // see only the text, and it checks the identity of each record besides.
        run.records.push_back(RecordMessage(record));
    }
    // This function returns a value, so ASSERT cannot be used in it. The count is checked with
    // EXPECT, and the condition below keeps element 0 from being read when no event was reported.
    EXPECT_EQ(fake::Get().eventLog.reported.size(), 1u);
    if (!fake::Get().eventLog.reported.empty()) {
        for (const std::wstring& string : fake::Get().eventLog.reported[0].strings) {
            run.event.push_back(fake::ToUtf8(string));
        }
    }
    return run;
}

// A secret must be searched for in the encoding of the output it is searched in, or it would be
// missed. For U+00E9 that is the two bytes C3 A9 in the debug lines and the event, but the single
// byte E9 in a record. The order is debug lines, records, event, and must match what Outputs
// collects.
const testsupport::OutputForms kFakeForms = {
    [](const std::wstring& text) { return fake::ToUtf8(text); },
    [](const std::wstring& text) { return platform::NarrowByCodePage(text.c_str()); },
    [](const std::wstring& text) { return fake::ToUtf8(text); }};

class SecretAttackTest : public RunTest,
                         public ::testing::WithParamInterface<testsupport::SecretAttackCase> {};

TEST_P(SecretAttackTest, NoOutputShowsTheSerialNumberAndTheProgramsTextsStandWhole) {
    const testsupport::SecretAttackCase& attack = GetParam();
    // The first variable makes the activation fail. The second makes the failure's message quote
    // the call's arguments, which puts the serial number into a text that the program did not
    // write itself.
    if (attack.libraryNamesItsArguments) {
        setenv("QM_LICENSING_FAIL", "ActivateFamilySilently", 1);
        setenv("QM_LICENSING_FAIL_NAMES_ARGUMENTS", "1", 1);
    }
    // The exit code is left out because a case may end normally or by the library's exception.
    // Only what the outputs show counts here.
    RunProgram(attack.commandLine);
    testsupport::ExpectNoSecretShown(attack, Outputs(), kFakeForms);
}

INSTANTIATE_TEST_SUITE_P(Attacks, SecretAttackTest,
                         ::testing::ValuesIn(testsupport::kSecretAttackCases),
                         [](const ::testing::TestParamInfo<testsupport::SecretAttackCase>& attack) {
                             return attack.param.name;
                         });

class MaskedFormTest : public RunTest,
                       public ::testing::WithParamInterface<testsupport::MaskedFormCase> {};

// The masked text is compared across the debug lines, the records and the event, so masking added
// or changed for one of them alone fails here.
TEST_P(MaskedFormTest, EveryOutputShowsTheSameMaskedForm) {
    RunProgram(GetParam().commandLine);
    testsupport::ExpectOneMaskedForm(GetParam(), Outputs(), kFakeForms);
}

INSTANTIATE_TEST_SUITE_P(Words, MaskedFormTest, ::testing::ValuesIn(testsupport::kMaskedFormCases),
                         [](const ::testing::TestParamInfo<testsupport::MaskedFormCase>& form) {
                             return form.param.name;
                         });

// A library that names the serial number in its exception message.
TEST_F(RunTest, SerialNumberInTheLibrarysExceptionMessageIsHidden) {
    setenv("QM_LICENSING_FAIL", "ActivateFamilySilently", 1);
    setenv("QM_LICENSING_FAIL_NAMES_ARGUMENTS", "1", 1);
    // The exception's text is masked before it goes to either the debug output or the log. The
    // library's journal line keeps "SECRET", which proves that the parser passed the real number
    // on.
    EXPECT_EQ(RunProgram(L"/s /family F /serialnumber SECRET"), 1);
    const std::string message =
        "The licensing library failed in ActivateFamilySilently (injected by QM_LICENSING_FAIL): "
        "ActivateFamilySilently(\"F\", \"********\", \"\", \"\", \"\", 0).";
    EXPECT_EQ(RunTranscript(),
              (Transcript{"log: Arguments passed: /s /family F /serialnumber ********.",
                          kCreateClient, kUpdate, "debug: Activating a family.",
                          R"(licensing: ActivateFamilySilently("F", "SECRET", "", "", "", 0))",
                          "debug: " + kExceptionOccurred + message, "log: [Exception]" + message,
                          kEventException}));
    // The transcript shows only the event's type and ID, so the event's strings need this separate
    // check.
    ExpectNoSecretInTheRunsEvent({L"SECRET"});
}

TEST_F(RunTest, ArgumentsRecordKeepsTheLowByteOfEachUnitWhileParseGetsTheWideText) {
    // U+00E9 keeps its value, U+0100 becomes a zero byte, U+20AC becomes 0xAC.
    EXPECT_EQ(RunProgram(L"/family Caf\u00e9\u0100\u20ac"), 0);
    const Transcript transcript = RunTranscript();
    // The seven entries are the arguments record, the client's creation, the update, the
    // announcement, the wizard's call, the closing line and the event. Elements 0 and 4 are read
    // below, so the size is asserted first.
    ASSERT_EQ(transcript.size(), 7u);
    EXPECT_EQ(transcript[0],
              std::string("log: Arguments passed: /family Caf\xE9") + '\0' + "\xAC.");
    EXPECT_EQ(transcript[4],
              "licensing: StartLicensingWizard([CheckoutRequest{\"Caf\u00e9\u0100\u20ac\", "
              "0.0.0.0, 2}], 0)");
}

// --- Exit codes ---------------------------------------------------------------------------

// One run of each kind, without "/exitcodes detailed" and with it in front of the same words.
struct ExitCodeCase {
    const char* name;
    const wchar_t* cmdLine;
    const char* variable;  // a variable of the stand-in library, or null
    // Read only when a variable is named, so it may be null together with it.
    const char* value;
    // The code without the flag: 1 for an exception and 0 for anything else, whatever the event
    // says.
    int classic;
    // The code with the flag separates what the classic code merges: 2 goes with event 1001 and 3
    // with event 1002, while 0 and 1 keep their meaning.
    int detailed;
    std::uint32_t eventId;  // as Event Viewer shows it
};

void PrintTo(const ExitCodeCase& value, std::ostream* out) { *out << value.name; }

class ExitCodeTest : public RunTest, public ::testing::WithParamInterface<ExitCodeCase> {
protected:
    // The run's exit code, its transcript without the arguments record, and its event.
    int Run(const std::wstring& cmdLine, Transcript& transcript, fake::ReportedEvent& event) {
        fake::Reset();
        if (GetParam().variable != nullptr) {
            setenv(GetParam().variable, GetParam().value, 1);
        }
        const int exitCode = RunProgram(cmdLine.c_str());
        transcript = RunTranscript();
        EXPECT_FALSE(transcript.empty());
        // The first entry is the arguments record, which quotes the command line and so must
        // differ between a run with the flag and one without. The rest can then be compared as a
        // whole.
        transcript.erase(transcript.begin());
        EXPECT_EQ(fake::Get().eventLog.reported.size(), 1u);
        // The event is copied out because the next call resets the platform that holds it. With no
        // event, at() throws and fails the test instead of reading past the end.
        event = fake::Get().eventLog.reported.at(0);
        return exitCode;
    }
};

// The flag changes the exit code and nothing else the run does: the same debug lines, records,
// library calls and event, which quotes the flag in its command line and gives the code.
TEST_P(ExitCodeTest, FollowsTheRunsEventOnlyWhenAskedFor) {
    const ExitCodeCase& row = GetParam();
    Transcript classicRun;
    Transcript detailedRun;
    fake::ReportedEvent classicEvent;
    fake::ReportedEvent detailedEvent;
    const std::wstring detailedLine = std::wstring(L"/exitcodes detailed ") + row.cmdLine;
    EXPECT_EQ(Run(row.cmdLine, classicRun, classicEvent), row.classic);
    EXPECT_EQ(Run(detailedLine, detailedRun, detailedEvent), row.detailed);
    EXPECT_EQ(detailedRun, classicRun);
    // The lower 16 bits of an event identifier are the code that Event Viewer shows; the upper
    // bits hold severity and facility. The mask leaves the number the table gives.
    EXPECT_EQ(classicEvent.eventId & 0xFFFF, row.eventId);
    EXPECT_EQ(detailedEvent.eventId & 0xFFFF, row.eventId);
    // String 1 is the command line and string 4 the exit code. Both lists are measured before they
    // are indexed, up to element 6.
    ASSERT_EQ(detailedEvent.strings.size(), 7u);
    ASSERT_EQ(classicEvent.strings.size(), 7u);
    EXPECT_EQ(classicEvent.strings[4], std::to_wstring(row.classic));
    EXPECT_EQ(detailedEvent.strings[4], std::to_wstring(row.detailed));
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The pattern ends with the slash of the row's own first flag, so every command line in
    // the table has to begin with one.
    EXPECT_EQ(detailedEvent.strings[1].rfind(L"/exitcodes detailed /", 0), 0u)
        << fake::ToUtf8(detailedEvent.strings[1]);
    // These five and the two checked above make up all seven strings. A string added to the event
    // has to be given a place in one of the two groups.
    for (const size_t same : {0u, 2u, 3u, 5u, 6u}) {
        EXPECT_EQ(detailedEvent.strings[same], classicEvent.strings[same]) << same;
    }
}

// "SilentWithoutSerialNumber" and "MissingClientForTheWizard" pass the same words. With a client
// the run gives 3 and event 1002; without one the error takes precedence and it gives 2 and event
// 1001. An exception gives 1 either way, so the flag cannot turn it into another code.
INSTANTIATE_TEST_SUITE_P(
    Runs, ExitCodeTest,
    ::testing::Values(
        ExitCodeCase{"CarriedOut", L"/family Pro /serialnumber 1234-5678 /s", nullptr, nullptr, 0,
                     0, 1000},
        ExitCodeCase{"Typo", L"/familly Pro /serialnumber 1 /s", nullptr, nullptr, 0, 2, 1001},
        ExitCodeCase{"SilentWithoutSerialNumber", L"/family Pro /s", nullptr, nullptr, 0, 3, 1002},
        ExitCodeCase{"MissingClient", L"/family Pro /serialnumber 1234-5678 /s",
                     "QM_LICENSING_NO_CLIENT", "1", 0, 2, 1001},
        ExitCodeCase{"MissingClientForTheWizard", L"/family Pro /s", "QM_LICENSING_NO_CLIENT", "1",
                     0, 2, 1001},
        ExitCodeCase{"FailingLibrary", L"/family Pro /serialnumber 1234-5678 /s",
                     "QM_LICENSING_FAIL", "ActivateFamilySilently", 1, 1, 1003}),
    [](const ::testing::TestParamInfo<ExitCodeCase>& testCase) { return testCase.param.name; });

// The flag's own forms: its letter case and dash, its value, where it stands, and twice.
struct ExitCodeFormCase {
    const char* name;
    const wchar_t* cmdLine;
    int exitCode;
    std::uint32_t eventId;  // as Event Viewer shows it
    Transcript errors;      // the ERROR lines of the debug output, in order
};

void PrintTo(const ExitCodeFormCase& value, std::ostream* out) { *out << value.name; }

class ExitCodeFormTest : public RunTest, public ::testing::WithParamInterface<ExitCodeFormCase> {};

TEST_P(ExitCodeFormTest, GivesTheCodeOfItsLastValue) {
    const ExitCodeFormCase& row = GetParam();
    EXPECT_EQ(RunProgram(row.cmdLine), row.exitCode);
    Transcript errors;
    for (const std::string& line : RunTranscript()) {
        // Each error appears once as a log record and once as a debug line, so only the debug
        // lines are taken. Cutting off 7 characters removes "debug: " and leaves the text as the
        // table has it.
        if (line.rfind("debug: ERROR: ", 0) == 0) {
            errors.push_back(line.substr(7));
        }
    }
    EXPECT_EQ(errors, row.errors);
    ASSERT_EQ(fake::Get().eventLog.reported.size(), 1u);
    EXPECT_EQ(fake::Get().eventLog.reported[0].eventId & 0xFFFF, row.eventId);
}

const std::string kTypo = "ERROR: \"familly\" is not a recognized command line flag.";
// An unknown flag does not take the word after it as its value, so "/familly Pro" gives two
// errors: one for the flag and this one for the word left over.
const std::string kStrayPro = "ERROR: \"Pro\" is not a valid command line flag or argument.";
std::string BadExitCodes(const std::string& value) {
    return "ERROR: \"" + value + "\" is not a valid argument for the exitcodes flag.";
}

// The last flag with a value decides. "x" and then "detailed" gives 2 but still reports the "x",
// while "detailed" and then "x" falls back to the classic 0. The flag takes the next word whatever
// it is, so in "/exitcodes /s" the "/s" is lost as a flag. As the last word it has no value, gives
// no error and leaves an earlier "detailed" in force.
INSTANTIATE_TEST_SUITE_P(
    Forms, ExitCodeFormTest,
    ::testing::Values(
        ExitCodeFormCase{"AnyLetterCaseAndADash",
                         L"-EXITCODES DeTaiLed /familly Pro",
                         2,
                         1001,
                         {kTypo, kStrayPro}},
        ExitCodeFormCase{"ValueInQuotes", L"/ExitCodes \"detailed\" /family Pro /s", 3, 1002, {}},
        ExitCodeFormCase{"AfterTheRequest", L"/family Pro /s /exitcodes detailed", 3, 1002, {}},
        ExitCodeFormCase{"BadValueIsAnErrorAndKeepsTheClassicCodes",
                         L"/exitcodes detail /family Pro /s",
                         0,
                         1001,
                         {BadExitCodes("detail")}},
        ExitCodeFormCase{"BadValueBesideATypo",
                         L"/exitcodes full /familly Pro",
                         0,
                         1001,
                         {BadExitCodes("full"), kTypo, kStrayPro}},
        ExitCodeFormCase{
            "EmptyValue", L"/exitcodes \"\" /family Pro /s", 0, 1001, {BadExitCodes("")}},
        ExitCodeFormCase{
            "FlagAsItsValue", L"/exitcodes /s /family Pro", 0, 1001, {BadExitCodes("/s")}},
        ExitCodeFormCase{
            "AsTheLastWordDoesNothing", L"/familly Pro /exitcodes", 0, 1001, {kTypo, kStrayPro}},
        ExitCodeFormCase{"AsTheLastWordAfterDetailed",
                         L"/exitcodes detailed /family Pro /s /exitcodes",
                         3,
                         1002,
                         {}},
        ExitCodeFormCase{"TwiceDetailed",
                         L"/exitcodes detailed /exitcodes DETAILED /family Pro /s",
                         3,
                         1002,
                         {}},
        ExitCodeFormCase{"TwiceTheLastDetailed",
                         L"/exitcodes x /exitcodes detailed /family Pro",
                         2,
                         1001,
                         {BadExitCodes("x")}},
        ExitCodeFormCase{"TwiceTheLastBad",
                         L"/exitcodes detailed /exitcodes x /family Pro /s",
                         0,
                         1001,
                         {BadExitCodes("x")}}),
    [](const ::testing::TestParamInfo<ExitCodeFormCase>& testCase) { return testCase.param.name; });

// --- The exception funnel -------------------------------------------------------------------

struct FunnelCase {
    const char* name;
    // Stands for the body of a run and does nothing but throw, so each case tests one kind of
    // exception without any of the program's own work.
    std::function<void()> branch;
    std::string debugMessage;  // UTF-8
    std::string logMessage;    // as narrowed by the fake's Latin-1 code page
};

void PrintTo(const FunnelCase& value, std::ostream* out) { *out << value.name; }

class ExceptionFunnelTest : public RunTest, public ::testing::WithParamInterface<FunnelCase> {};

TEST_P(ExceptionFunnelTest, ReportsOneDebugLineAndOneExceptionRecord) {
    // The funnel is called without the driver around it, so no event follows the two lines:
    // writing the event is the driver's part. The result false is how the driver learns that the
    // branch failed.
    EXPECT_FALSE(RunInExceptionFunnel(GetParam().branch));
    EXPECT_EQ(RunTranscript(), (Transcript{"debug: " + kExceptionOccurred + GetParam().debugMessage,
                                           "log: [Exception]" + GetParam().logMessage}));
}

// The second case passes through both conversions: byte E9 is widened to U+00E9, then written as
// UTF-8 in the debug line and narrowed back to E9 in the record. An int carries no description, so
// the fixed text stands in for it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExceptionFunnelTest,
    ::testing::Values(FunnelCase{"SystemException", [] { throw Exception(L"Bad \u00e9 thing"); },
                                 "Bad \u00e9 thing", "Bad \xE9 thing"},
                      FunnelCase{"StandardLibraryDescriptionWidenedFromAnsi",
                                 [] { throw std::runtime_error("Disk caf\xE9 full"); },
                                 "Disk caf\u00e9 full", "Disk caf\xE9 full"},
                      FunnelCase{"ExhaustedMemory", [] { throw std::bad_alloc(); },
                                 "std::bad_alloc", "std::bad_alloc"},
                      FunnelCase{"AnythingElse", [] { throw 42; }, "Unknown exception.",
                                 "Unknown exception."}),
    [](const ::testing::TestParamInfo<FunnelCase>& testCase) { return testCase.param.name; });

TEST_F(RunTest, FunnelReportsNothingWhenTheBranchSucceeds) {
    EXPECT_TRUE(RunInExceptionFunnel([] {}));
    // The events of all channels are looked at, so a successful branch may not leave even a log
    // record behind.
    EXPECT_TRUE(fake::Get().events.empty());
}

// --- The last-chance handler ----------------------------------------------------------------

using RunDeathTest = RunTest;

// The death-test statement is wrapped in a catch-all; the noexcept frame lets an escaping exception
// reach std::terminate, as in the program, where nothing above wWinMain catches.
void RunWithNothingAbove(const wchar_t* cmdLine) noexcept { RunProgram(cmdLine); }

// GoogleTest runs suites whose names end in "DeathTest" before the others, ahead of tests that
// start threads. The alias gives these tests such a name while they keep RunTest's SetUp and
// TearDown.
TEST_F(RunDeathTest, FailureInsideHandleExceptionReachesTheLastChanceHandler) {
    // The statement runs in a child process, and what it leaves in the fake is lost with it. Only
    // its exit code and its stderr reach the parent, so the debug lines are sent there.
    fake::Get().echoDebugToStderr = true;
    fake::Get().refuseNarrowing = true;  // the narrowing in HandleException fails
    // No Root is set, so the run fails with the first message. Its debug line is written, and the
    // narrowing for the log record then throws out of HandleException. The pattern is anchored at
    // both ends, so these two lines must be the whole output.
    EXPECT_EXIT(RunWithNothingAbove(L""), ::testing::ExitedWithCode(1),
                "^" + kExceptionOccurred +
                    "The licence manager's directory could not be read[^\n]*\n" +
                    kUnhandledException +
                    "Conversion from WideChar to MultiByte failed\\.  Please "
                    "check the content of the string and/or locale settings\\.\n$");
}

TEST_F(RunDeathTest, LastChanceHandlerStaysInstalledForExceptionsEscapingOtherThreads) {
    fake::Get().echoDebugToStderr = true;
    SetRoot(L"C:\\QM");
    EXPECT_EXIT(
        {
            RunProgram(L"");
            std::thread([] { throw std::runtime_error("worker failed"); }).join();
        },
        ::testing::ExitedWithCode(1), "^" + kUnhandledException + "worker failed\n$");
}

// The handler's code is 1 whatever the run asked for.
TEST_F(RunDeathTest, LastChanceHandlerExitsWith1AlsoWithDetailedExitCodes) {
    fake::Get().echoDebugToStderr = true;
    fake::Get().refuseNarrowing = true;  // the narrowing in HandleException fails
    setenv("QM_LICENSING_FAIL", "ActivateFamilySilently", 1);
    EXPECT_EXIT(RunWithNothingAbove(L"/exitcodes detailed /family Pro /serialnumber 1 /s"),
                ::testing::ExitedWithCode(1),
                "\n" + kUnhandledException + "Conversion from WideChar to MultiByte failed");
    // The child's end changes nothing in the parent, so both settings are still in force here.
    // They must be undone before the second run, which is meant to finish normally.
    unsetenv("QM_LICENSING_FAIL");
    fake::Get().refuseNarrowing = false;
    EXPECT_EXIT(
        {
            if (RunProgram(L"/exitcodes detailed /family Pro /s") == 3) {
                std::thread([] { throw std::runtime_error("worker failed"); }).join();
            }
        },
        ::testing::ExitedWithCode(1), kUnhandledException + "worker failed\n$");
}

TEST_F(RunDeathTest, LastChanceHandlerNamesAnEscapingExceptionWithoutMessageUnknown) {
    fake::Get().echoDebugToStderr = true;
    // The handler is called directly, with no run before it, and ends the process itself, which is
    // why even this plain call needs a death test.
    EXPECT_EXIT(CurrentDomain_UnhandledException(nullptr), ::testing::ExitedWithCode(1),
                "^" + kUnhandledException + "Unknown exception\\.\n$");
}

}  // namespace
