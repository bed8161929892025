// The real QMLicenseCmd.exe's event in the Application log. Wine's event log keeps nothing, but
// its ReportEventW traces each call under WINEDEBUG=+eventlog: a fixme line with the event type
// and identifier, then one line per insertion string, at the level of the event's type (err,
// warn, trace). Wine writes that to the Unix standard error that the program inherits from this
// test whatever handles it is given: run-with-wine-trace.sh puts it in a file, QM_WINE_TRACE. Also:
// the message table compiled into the program renders each event's text as the administrators'
// documentation gives it.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "EventTrace.h"
#include "tests/support/ClosingTexts.h"
#include "tests/support/LicenceManager.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

// The closing lines as the event quotes them: without the empty line before them.
const std::string kCompleted = testsupport::kAllCommandsCompleted.substr(1);
const std::string kHadErrors = testsupport::kCommandLineHadErrors.substr(1);

using Strings = std::vector<std::string>;
using wintest::RegistryView;
using wintest::ToUtf8;
using wintest::TracedAfter;
using wintest::TracedEvent;
using wintest::TracedEvents;
using wintest::TraceFile;

struct TraceCase {
    const char* name;
    const wchar_t* cmdLine;
    const wchar_t* variable;  // a variable of the stand-in library, or null
    const wchar_t* value;
    const wchar_t* root;  // "Root", "@app" standing for the application's directory; or null
    bool installed;       // the application lies in that directory
    DWORD exitCode;
    int detailed;  // the exit code with "/exitcodes detailed " in front, or -1 for no such run
    unsigned type;
    unsigned messageId;
    const char* level;
    Strings strings;  // the first four; "@app" stands for the application's path
};

void PrintTo(const TraceCase& value, std::ostream* out) { *out << value.name; }

class ProgramEventTest : public ::testing::TestWithParam<TraceCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(m_logs.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(m_app.c_str(), nullptr));
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", m_logs);
    }

    // One run of the row's kind with text after the program's name: its exit code and its one
    // event, whose command line is the row's with shownBefore in front.
    void ExpectOneEvent(const std::wstring& text, DWORD exitCode, const std::string& shownBefore) {
        const TraceCase& row = GetParam();
        const std::wstring trace = TraceFile();
        ASSERT_FALSE(trace.empty()) << "run through tests/e2e/run-with-wine-trace.sh";
        const size_t before = wintest::ReadFileBytes(trace).size();
        wintest::Environment environment = {{L"WINEDEBUG", L"+eventlog"},
                                            {L"QM_LICENSING_JOURNAL", m_temp.File(L"journal.txt")}};
        if (row.variable != nullptr) {
            environment.emplace_back(row.variable, row.value);
        }
        const wintest::ProcessResult run = wintest::RunProcess(
            L"\"" + wintest::BuildDirectory() + L"\\QMLicenseCmd.exe\" " + text, environment);
        EXPECT_EQ(run.exitCode, exitCode);

        const std::string traced = TracedAfter(trace, before);
        const std::vector<TracedEvent> events = TracedEvents(traced);
        ASSERT_EQ(events.size(), 1u) << traced;
        EXPECT_EQ(events[0].type, row.type);
        EXPECT_EQ(events[0].messageId, row.messageId);
        EXPECT_EQ(events[0].level, row.level);
        Strings expected;
        for (std::string string : row.strings) {
            const size_t app = string.find("@app");
            if (app != std::string::npos) {
                string.replace(app, 4, ToUtf8(m_app + L"\\QMLicenseManager.exe"));
            }
            expected.push_back(string);
        }
        expected[1] = shownBefore + expected[1];
        expected.push_back(std::to_string(exitCode));
        expected.push_back(std::to_string(run.processId));
        expected.push_back(ToUtf8(m_logs + L"\\Legacy.log"));
        EXPECT_EQ(events[0].strings, expected);
    }

    wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_temp;
    const std::wstring m_logs = m_temp.File(L"logs");
    const std::wstring m_app = m_temp.File(L"app");
};

// The same event with "/exitcodes detailed" in front, whose code follows it.
TEST_P(ProgramEventTest, ReportsOneEventWithItsTypeIdAndStrings) {
    const TraceCase& row = GetParam();
    if (row.installed) {
        ASSERT_TRUE(CopyFileW(
            (wintest::BuildDirectory() + L"\\licence-manager\\QMLicenseManager.exe").c_str(),
            (m_app + L"\\QMLicenseManager.exe").c_str(), FALSE));
    }
    if (row.root != nullptr) {
        std::wstring root = row.root;
        if (root.rfind(L"@app", 0) == 0) {
            root.replace(0, 4, m_app);
        }
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Root", root);
    }
    ExpectOneEvent(row.cmdLine, row.exitCode, "");
    if (row.detailed >= 0) {
        ExpectOneEvent(std::wstring(L"/exitcodes detailed ") + row.cmdLine,
                       static_cast<DWORD>(row.detailed), "/exitcodes detailed ");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramEventTest,
    ::testing::Values(
        TraceCase{"Success",
                  L"/family Pro /serialnumber 1234-5678 /s",
                  nullptr,
                  nullptr,
                  nullptr,
                  false,
                  0,
                  0,
                  4,
                  0x400003E8,
                  "trace",
                  {kCompleted, "/family Pro /serialnumber ******** /s",
                   "the family \"Pro\", silently", "none"}},
        TraceCase{"CommandLineWithErrors",
                  L"/familly Pro /serialnumber 1 /s",
                  nullptr,
                  nullptr,
                  nullptr,
                  false,
                  0,
                  2,
                  2,
                  0x800003E9,
                  "warn",
                  {kHadErrors, "/familly Pro /serialnumber ******** /s", "none",
                   "ERROR: \"familly\" is not a recognized command line flag.\r\n"
                   "ERROR: \"Pro\" is not a valid command line flag or argument."}},
        TraceCase{"SilentWithoutSerialNumber",
                  L"/family Pro /s",
                  nullptr,
                  nullptr,
                  nullptr,
                  false,
                  0,
                  3,
                  2,
                  0x800003EA,
                  "warn",
                  {kCompleted, "/family Pro /s",
                   "the family \"Pro\" version \"0.0.0\", with the wizard", "none"}},
        TraceCase{"MissingClient",
                  L"/family Pro /serialnumber 1234-5678 /s",
                  L"QM_LICENSING_NO_CLIENT",
                  L"1",
                  nullptr,
                  false,
                  0,
                  2,
                  2,
                  0x800003E9,
                  "warn",
                  {kHadErrors, "/family Pro /serialnumber ******** /s", "none",
                   "ERROR: The client object is null"}},
        TraceCase{
            "ExceptionFromTheLibrary",
            L"/family Pro /serialnumber 1234-5678 /s",
            L"QM_LICENSING_FAIL",
            L"ActivateFamilySilently",
            nullptr,
            false,
            1,
            1,
            1,
            0xC00003EB,
            "err",
            {"The licensing library failed in ActivateFamilySilently (injected by "
             "QM_LICENSING_FAIL).",
             "/family Pro /serialnumber ******** /s", "the family \"Pro\", silently", "none"}},
        TraceCase{"ExitCodesWithAnotherValue",
                  L"-ExitCodes summary /family Pro /s",
                  nullptr,
                  nullptr,
                  nullptr,
                  false,
                  0,
                  -1,
                  2,
                  0x800003E9,
                  "warn",
                  {kHadErrors, "-ExitCodes summary /family Pro /s",
                   "the family \"Pro\" version \"0.0.0\", with the wizard",
                   "ERROR: \"summary\" is not a valid argument for the exitcodes flag."}},
        TraceCase{"ExitCodesAsTheLastWord",
                  L"/family Pro /s /EXITCODES",
                  nullptr,
                  nullptr,
                  nullptr,
                  false,
                  0,
                  3,
                  2,
                  0x800003EA,
                  "warn",
                  {kCompleted, "/family Pro /s /EXITCODES",
                   "the family \"Pro\" version \"0.0.0\", with the wizard", "none"}},
        TraceCase{"ExitCodesTwiceTheLastOtherwise",
                  L"/exitcodes detailed /exitcodes x /family Pro /s",
                  nullptr,
                  nullptr,
                  nullptr,
                  false,
                  0,
                  -1,
                  2,
                  0x800003E9,
                  "warn",
                  {kHadErrors, "/exitcodes detailed /exitcodes x /family Pro /s",
                   "the family \"Pro\" version \"0.0.0\", with the wizard",
                   "ERROR: \"x\" is not a valid argument for the exitcodes flag."}},
        TraceCase{"NoArguments",
                  L"",
                  nullptr,
                  nullptr,
                  L"@app",
                  true,
                  0,
                  -1,
                  4,
                  0x400003F2,
                  "trace",
                  {"@app", "none", "none", "none"}},
        // Named as Windows opens it: without the dot.
        TraceCase{"RootWithATrailingDot",
                  L"",
                  nullptr,
                  nullptr,
                  L"@app.",
                  true,
                  0,
                  -1,
                  4,
                  0x400003F2,
                  "trace",
                  {"@app", "none", "none", "none"}},
        TraceCase{
            "RootWithoutTheApplication",
            L"",
            nullptr,
            nullptr,
            L"@app",
            false,
            0,
            -1,
            2,
            0x800003F3,
            "warn",
            {"The shell could not open @app: the file was not found (2).", "none", "none", "none"}},
        TraceCase{"DevicePathAsRoot",
                  L"",
                  nullptr,
                  nullptr,
                  L"\\\\.\\NUL",
                  false,
                  0,
                  -1,
                  2,
                  0x800003F3,
                  "warn",
                  {"\"Root\" is not an absolute path, so nothing was started: \\\\.\\NUL", "none",
                   "none", "none"}}),
    [](const ::testing::TestParamInfo<TraceCase>& testCase) { return testCase.param.name; });

// --- The message table ----------------------------------------------------------------------

struct TextCase {
    DWORD messageId;
    const char* text;  // with the sample strings below in place
};

void PrintTo(const TextCase& value, std::ostream* out) { *out << (value.messageId & 0xFFFF); }

class MessageTableTest : public ::testing::TestWithParam<TextCase> {};

// The footer that every event's text ends with, for the sample strings.
#define QM_FOOTER                                                               \
    "Command line: /family Pro /serialnumber ******** /s\r\n"                   \
    "Request handed to the licensing library: the family \"Pro\", silently\r\n" \
    "Errors: none\r\n"                                                          \
    "Exit code: 0. Process id: 4242. Log file: C:\\ProgramData\\Quellmark\\Legacy.log\r\n"

TEST_P(MessageTableTest, RendersTheTextThatTheDocumentationGives) {
    const std::wstring program = wintest::BuildDirectory() + L"\\QMLicenseCmd.exe";
    const HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << GetLastError();
    const wchar_t* samples[] = {L"OUTCOME",
                                L"/family Pro /serialnumber ******** /s",
                                L"the family \"Pro\", silently",
                                L"none",
                                L"0",
                                L"4242",
                                L"C:\\ProgramData\\Quellmark\\Legacy.log"};
    DWORD_PTR arguments[7];
    for (int i = 0; i < 7; ++i) {
        arguments[i] = reinterpret_cast<DWORD_PTR>(samples[i]);
    }
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY |
                           FORMAT_MESSAGE_ALLOCATE_BUFFER,
                       module, GetParam().messageId, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                       reinterpret_cast<wchar_t*>(&text), 0, reinterpret_cast<va_list*>(arguments));
    const DWORD error = GetLastError();
    FreeLibrary(module);
    ASSERT_NE(length, 0u) << error;
    const std::string rendered = ToUtf8(std::wstring(text, length));
    LocalFree(text);
    EXPECT_EQ(rendered, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Ids, MessageTableTest,
    ::testing::Values(
        TextCase{0x400003E8, "The command line was carried out: OUTCOME\r\n" QM_FOOTER},
        TextCase{0x800003E9,
                 "The command line had errors: the words in error were left out and the rest was "
                 "carried out. OUTCOME\r\n" QM_FOOTER},
        TextCase{0x800003EA,
                 "Silent mode was asked for, but the licensing wizard was opened: no serial "
                 "number (or an empty one) was given, or the request always opens the wizard. "
                 "OUTCOME\r\n" QM_FOOTER},
        TextCase{0xC00003EB, "An exception stopped the run: OUTCOME\r\n" QM_FOOTER},
        TextCase{0xC00003EC, "An unhandled exception ended the process: OUTCOME\r\n" QM_FOOTER},
        TextCase{0x400003F2, "The licence-manager application was opened: OUTCOME\r\n" QM_FOOTER},
        TextCase{0x800003F3, "No licence-manager application was opened: OUTCOME\r\n" QM_FOOTER}),
    [](const ::testing::TestParamInfo<TextCase>& testCase) {
        return "Event" + std::to_string(testCase.param.messageId & 0xFFFF);
    });

}  // namespace
