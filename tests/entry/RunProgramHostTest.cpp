// The run driver against the fake platform: both branches, the funnel, the closing lines and the
// arguments record, checked as one ordered transcript of what the run did.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Exception.h"
#include "FakePlatform.h"
#include "FakeTranscript.h"
#include "LicenceManager.h"
#include "RunFixture.h"
#include "entry/RunProgram.h"

namespace {

using Transcript = std::vector<std::string>;

using testsupport::kLicenceManagerKey;
const std::string kAllCommandsCompleted = "debug: \nAll commands completed successfully.";
const std::string kCommandLineHadErrors =
    "debug: \nCommand line had errors. Review ERROR output for description.";
const std::string kRootUnreadable = testsupport::kRootUnreadable;
// The run's event, as the transcript shows it: its type and the ID that Event Viewer shows.
const std::string kEventCompleted = "eventlog: type 4 id 1000";
const std::string kEventHadErrors = "eventlog: type 2 id 1001";
const std::string kEventException = "eventlog: type 1 id 1003";

// Every record of the run is detailed and carries the fake process's identity and tag.
void ExpectFakeIdentity(const testsupport::LogRecord& record) {
    EXPECT_EQ(record.processId, 812u) << record.message;
    EXPECT_EQ(record.threadId, 96u) << record.message;
    EXPECT_EQ(record.tag, std::string("QMLicenseCmd.exe *32")) << record.message;
}

std::string RecordMessage(const std::string& appended) {
    testsupport::LogRecord record;
    const std::string message = testsupport::RecordMessage(appended, &record);
    ExpectFakeIdentity(record);
    return message;
}

// Every event of the run in order, log records by their message.
Transcript RunTranscript() {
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
    const wchar_t* onPath;  // a directory on PATH that holds the application, or null
    const char* opened;     // what the shell is asked to open, or null for nothing
};

void PrintTo(const RootCase& value, std::ostream* out) { *out << value.name; }

class NoArgumentBranchTest : public RunTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(NoArgumentBranchTest, OpensTheApplicationItFoundAndWritesNoRecord) {
    SetRoot(GetParam().root);
    if (GetParam().onPath != nullptr) {
        fake::Get().environment[L"PATH"] = GetParam().onPath;
        fake::Get().programFiles.push_back(std::wstring(GetParam().onPath) +
                                           L"\\QMLicenseManager.exe");
    }
    Transcript expected = {
        "com: CoInitializeEx 6", "com: CoUninitialize",
        GetParam().opened != nullptr ? "eventlog: type 4 id 1010" : "eventlog: type 2 id 1011"};
    if (GetParam().opened != nullptr) {
        expected.insert(expected.begin() + 1,
                        std::string("shell: open ") + GetParam().opened + " 5");
    }
    EXPECT_EQ(RunProgram(L""), 0);
    EXPECT_EQ(RunTranscript(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Roots, NoArgumentBranchTest,
    ::testing::Values(RootCase{"Directory", L"C:\\QM", nullptr, "C:\\QM\\QMLicenseManager.exe"},
                      RootCase{"DirectoryEndingInABackslash", L"C:\\QM\\", nullptr,
                               "C:\\QM\\QMLicenseManager.exe"},
                      // Whether it exists is the shell's business when "Root" names the directory.
                      RootCase{"DirectoryWithoutTheApplication", L"C:\\QM", L"D:\\Tools",
                               "C:\\QM\\QMLicenseManager.exe"},
                      RootCase{"EmptyAndTheApplicationFound", L"", L"D:\\Tools",
                               "D:\\Tools\\QMLicenseManager.exe"},
                      RootCase{"EmptyAndTheApplicationNowhere", L"", nullptr, nullptr}),
    [](const ::testing::TestParamInfo<RootCase>& testCase) { return testCase.param.name; });

TEST_F(RunTest, MissingKeyOrRootValueIsReportedAsAnExceptionAndStartsNothing) {
    const Transcript expected = {"com: CoInitializeEx 6",
                                 "debug: Exception occurred: " + kRootUnreadable,
                                 "log: [Exception]" + kRootUnreadable, kEventException};
    EXPECT_EQ(RunProgram(L""), 1);
    EXPECT_EQ(RunTranscript(), expected) << "no key";

    fake::Reset();
    fake::Get().registry[kLicenceManagerKey][L"Data"] = fake::StringValue(L"C:\\Logs");
    EXPECT_EQ(RunProgram(L""), 1);
    EXPECT_EQ(RunTranscript(), expected) << "key without Root";
}

TEST_F(RunTest, RootWithACharacterThatCannotStandInAPathIsReportedAndStartsNothing) {
    SetRoot(L"C:\\Q|M");
    EXPECT_EQ(RunProgram(L""), 1);
    EXPECT_EQ(RunTranscript(),
              (Transcript{"com: CoInitializeEx 6",
                          "debug: Exception occurred: Illegal characters in path.",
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
    EXPECT_EQ(RunProgram(L"/reboot true"), 0);
    EXPECT_EQ(
        RunTranscript(),
        (Transcript{"log: Arguments passed: /reboot true.", "licensing: CreateClient(\"en-US\")",
                    "licensing: UpdateSerialNumbers()", kAllCommandsCompleted, kEventCompleted}));
}

TEST_F(RunTest, ParseWithErrorsClosesWithTheErrorLineAndStillExitsWithZero) {
    EXPECT_EQ(RunProgram(L"/bogus"), 0);
    const std::string error = "ERROR: \"bogus\" is not a recognized command line flag.";
    EXPECT_EQ(RunTranscript(),
              (Transcript{"log: Arguments passed: /bogus.", "log: " + error, "debug: " + error,
                          "licensing: CreateClient(\"en-US\")", "licensing: UpdateSerialNumbers()",
                          kCommandLineHadErrors, kEventHadErrors}));
}

TEST_F(RunTest, MissingClientClosesWithTheErrorLineAndStillExitsWithZero) {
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
                    "licensing: UpdateSerialNumbers()", "debug: Exception occurred: " + message,
                    "log: [Exception]" + message, kEventException}));
}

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
    fake::Get().debugListenerTakesAfter = std::nullopt;
    if (GetParam().failure != nullptr) {
        setenv("QM_LICENSING_FAIL", GetParam().failure, 1);
    }
    RunProgram(GetParam().cmdLine);
    Transcript offered;
    for (const fake::DebugOffer& offer : fake::Get().debugOffers) {
        offered.push_back(std::to_string(offer.timeoutMilliseconds) + " " + offer.text);
    }
    EXPECT_EQ(offered, GetParam().offered);
    EXPECT_EQ(fake::Get().Lines(fake::Channel::Debug), Transcript{});
}

INSTANTIATE_TEST_SUITE_P(
    Runs, StalledListenerTest,
    ::testing::Values(
        StalledListenerCase{
            "ParseWithErrors",
            L"/a /b /c",
            nullptr,
            {"9000 ERROR: \"a\" is not a recognized command line flag.",
             "1000 \nCommand line had errors. Review ERROR output for description."}},
        StalledListenerCase{
            "ExceptionAfterAnError",
            L"/a /s",
            "UpdateSerialNumbers",
            {"9000 ERROR: \"a\" is not a recognized command line flag.",
             "1000 Exception occurred: The licensing library failed in UpdateSerialNumbers "
             "(injected by QM_LICENSING_FAIL)."}},
        StalledListenerCase{
            "ExceptionFirst", L"", nullptr, {"10000 Exception occurred: " + kRootUnreadable}}),
    [](const ::testing::TestParamInfo<StalledListenerCase>& testCase) {
        return testCase.param.name;
    });

struct MaskingCase {
    const wchar_t* cmdLine;
    const char* record;
};

void PrintTo(const MaskingCase& value, std::ostream* out) { *out << fake::ToUtf8(value.cmdLine); }

class ArgumentsRecordMaskingTest : public RunTest,
                                   public ::testing::WithParamInterface<MaskingCase> {};

TEST_P(ArgumentsRecordMaskingTest, MasksTheSerialNumberOnlyInTheRecord) {
    RunProgram(GetParam().cmdLine);
    ASSERT_FALSE(fake::Get().Lines(fake::Channel::Log).empty());
    EXPECT_EQ(RecordMessage(fake::Get().Lines(fake::Channel::Log)[0]),
              std::string("Arguments passed: ") + GetParam().record + ".");
}

INSTANTIATE_TEST_SUITE_P(
    Words, ArgumentsRecordMaskingTest,
    ::testing::Values(MaskingCase{L"/serialnumber 1234 /s", "/serialnumber ******** /s"},
                      MaskingCase{L"-serialnumber 1234", "-serialnumber ********"},
                      MaskingCase{L"/SerialNUMBER 1234", "/SerialNUMBER ********"},
                      MaskingCase{L"/serialnumber  1234 /s", "/serialnumber  ******** /s"},
                      MaskingCase{L"/s /serialnumber", "/s /serialnumber"},
                      MaskingCase{L"/family Pro /s", "/family Pro /s"}));

TEST_F(RunTest, ArgumentsRecordKeepsTheLowByteOfEachUnitWhileParseGetsTheWideText) {
    // U+00E9 keeps its value, U+0100 becomes a zero byte, U+20AC becomes 0xAC.
    EXPECT_EQ(RunProgram(L"/family Caf\u00e9\u0100\u20ac"), 0);
    const Transcript transcript = RunTranscript();
    ASSERT_EQ(transcript.size(), 7u);
    EXPECT_EQ(transcript[0],
              std::string("log: Arguments passed: /family Caf\xE9") + '\0' + "\xAC.");
    EXPECT_EQ(transcript[4],
              "licensing: StartLicensingWizard([CheckoutRequest{\"Caf\u00e9\u0100\u20ac\", "
              "0.0.0.0, 2}], 0)");
}

// --- The exception funnel -------------------------------------------------------------------

struct FunnelCase {
    const char* name;
    std::function<void()> branch;
    std::string debugMessage;  // UTF-8
    std::string logMessage;    // as narrowed by the fake's Latin-1 code page
};

void PrintTo(const FunnelCase& value, std::ostream* out) { *out << value.name; }

class ExceptionFunnelTest : public RunTest, public ::testing::WithParamInterface<FunnelCase> {};

TEST_P(ExceptionFunnelTest, ReportsOneDebugLineAndOneExceptionRecord) {
    EXPECT_FALSE(RunInExceptionFunnel(GetParam().branch));
    EXPECT_EQ(RunTranscript(), (Transcript{"debug: Exception occurred: " + GetParam().debugMessage,
                                           "log: [Exception]" + GetParam().logMessage}));
}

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
    EXPECT_TRUE(fake::Get().events.empty());
}

// --- The last-chance handler ----------------------------------------------------------------

using RunDeathTest = RunTest;

// The death-test statement is wrapped in a catch-all; the noexcept frame lets an escaping exception
// reach std::terminate, as in the program, where nothing above wWinMain catches.
void RunWithNothingAbove(const wchar_t* cmdLine) noexcept { RunProgram(cmdLine); }

TEST_F(RunDeathTest, FailureInsideHandleExceptionReachesTheLastChanceHandler) {
    fake::Get().echoDebugToStderr = true;
    fake::Get().refuseNarrowing = true;  // the narrowing in HandleException fails
    EXPECT_EXIT(RunWithNothingAbove(L""), ::testing::ExitedWithCode(1),
                "^Exception occurred: The licence manager's directory could not be read[^\n]*\n"
                "Unhandled Exception: Conversion from WideChar to MultiByte failed\\.  Please "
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
        ::testing::ExitedWithCode(1), "^Unhandled Exception: worker failed\n$");
}

TEST_F(RunDeathTest, LastChanceHandlerNamesAnEscapingExceptionWithoutMessageUnknown) {
    fake::Get().echoDebugToStderr = true;
    EXPECT_EXIT(CurrentDomain_UnhandledException(nullptr), ::testing::ExitedWithCode(1),
                "^Unhandled Exception: Unknown exception\\.\n$");
}

}  // namespace
