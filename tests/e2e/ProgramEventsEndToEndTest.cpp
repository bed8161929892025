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

#include "ClosingTexts.h"
#include "LicenceManager.h"
#include "WinTestSupport.h"

namespace {

// The closing lines as the event quotes them: without the empty line before them.
const std::string kCompleted = testsupport::kAllCommandsCompleted.substr(1);
const std::string kHadErrors = testsupport::kCommandLineHadErrors.substr(1);

using Strings = std::vector<std::string>;
using wintest::RegistryView;
using wintest::ToUtf8;

struct TracedEvent {
    unsigned type = 0;
    unsigned messageId = 0;
    std::string level;  // of the string lines: err, warn or trace
    Strings strings;    // UTF-8, as Wine's debugstr_w escapes them undone
};

// Undoes debugstr_w: \\ \" \r \n \t and \XXXX for any other unit outside printable ASCII.
std::string Unescape(const std::string& quoted) {
    std::wstring text;
    for (size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\' || i + 1 == quoted.size()) {
            text += static_cast<wchar_t>(static_cast<unsigned char>(quoted[i]));
            continue;
        }
        const char next = quoted[++i];
        if (next == 'r') {
            text += L'\r';
        } else if (next == 'n') {
            text += L'\n';
        } else if (next == 't') {
            text += L'\t';
        } else if (std::isxdigit(static_cast<unsigned char>(next)) && i + 4 <= quoted.size()) {
            text += static_cast<wchar_t>(std::stoul(quoted.substr(i, 4), nullptr, 16));
            i += 3;
        } else {
            text += static_cast<wchar_t>(next);
        }
    }
    return ToUtf8(text);
}

// Every ReportEventW of the trace, in order.
std::vector<TracedEvent> TracedEvents(const std::string& trace) {
    std::vector<TracedEvent> events;
    for (const std::string& line : wintest::SplitLfLines(trace)) {
        const size_t call = line.find(":ReportEventW ");
        if (call == std::string::npos) {
            continue;
        }
        const size_t levelStart = line.find(':') + 1;
        const std::string level = line.substr(levelStart, line.find(':', levelStart) - levelStart);
        const std::string rest = line.substr(call + 14);
        if (line.find(":fixme:advapi:ReportEventW (") != std::string::npos) {
            TracedEvent event;
            unsigned handle = 0;
            unsigned category = 0;
            if (std::sscanf(rest.c_str(), "(%x,0x%x,0x%x,0x%x", &handle, &event.type, &category,
                            &event.messageId) == 4) {
                events.push_back(event);
            }
        } else if (!events.empty() && rest.size() >= 3 && rest.compare(0, 2, "L\"") == 0) {
            events.back().level = level;
            events.back().strings.push_back(Unescape(rest.substr(2, rest.size() - 3)));
        }
    }
    return events;
}

struct TraceCase {
    const char* name;
    const wchar_t* cmdLine;
    const wchar_t* failure;  // QM_LICENSING_FAIL, or null
    bool withApplication;    // "Root" names a directory with the application
    DWORD exitCode;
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

    wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_temp;
    const std::wstring m_logs = m_temp.File(L"logs");
    const std::wstring m_app = m_temp.File(L"app");
};

// The file that Wine's debug output of this test and its children goes to.
std::wstring TraceFile() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"QM_WINE_TRACE", path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

// What the trace holds past before, once it holds the event source's release, the run's last
// traced call, or after 10 s: under Wine the last lines of a run have been seen to reach the file
// only after the test had seen the program end (once in about 20 runs of the suite on a loaded
// machine).
std::string TracedAfter(const std::wstring& trace, size_t before) {
    const std::string last = ":fixme:advapi:DeregisterEventSource ";
    std::string traced;
    for (int waited = 0; waited <= 10000; waited += 10) {
        traced = wintest::ReadFileBytes(trace).substr(before);
        if (traced.find(last) != std::string::npos) {
            break;
        }
        Sleep(10);
    }
    return traced;
}

TEST_P(ProgramEventTest, ReportsOneEventWithItsTypeIdAndStrings) {
    const TraceCase& row = GetParam();
    const std::wstring trace = TraceFile();
    ASSERT_FALSE(trace.empty()) << "run through tests/e2e/run-with-wine-trace.sh";
    const size_t before = wintest::ReadFileBytes(trace).size();
    const std::wstring build = wintest::BuildDirectory();
    if (row.withApplication) {
        ASSERT_TRUE(CopyFileW((build + L"\\licence-manager\\QMLicenseManager.exe").c_str(),
                              (m_app + L"\\QMLicenseManager.exe").c_str(), FALSE));
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Root", m_app);
    }
    wintest::Environment environment = {{L"WINEDEBUG", L"+eventlog"},
                                        {L"QM_LICENSING_JOURNAL", m_temp.File(L"journal.txt")}};
    if (row.failure != nullptr) {
        environment.emplace_back(L"QM_LICENSING_FAIL", row.failure);
    }
    const wintest::ProcessResult run =
        wintest::RunProcess(L"\"" + build + L"\\QMLicenseCmd.exe\" " + row.cmdLine, environment);
    EXPECT_EQ(run.exitCode, row.exitCode);

    const std::string traced = TracedAfter(trace, before);
    const std::vector<TracedEvent> events = TracedEvents(traced);
    ASSERT_EQ(events.size(), 1u) << traced;
    EXPECT_EQ(events[0].type, row.type);
    EXPECT_EQ(events[0].messageId, row.messageId);
    EXPECT_EQ(events[0].level, row.level);
    Strings expected;
    for (const std::string& text : row.strings) {
        expected.push_back(text == "@app" ? ToUtf8(m_app + L"\\QMLicenseManager.exe") : text);
    }
    expected.push_back(std::to_string(row.exitCode));
    expected.push_back(std::to_string(run.processId));
    expected.push_back(ToUtf8(m_logs + L"\\Legacy.log"));
    EXPECT_EQ(events[0].strings, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ProgramEventTest,
    ::testing::Values(TraceCase{"Success",
                                L"/family Pro /serialnumber 1234-5678 /s",
                                nullptr,
                                false,
                                0,
                                4,
                                0x400003E8,
                                "trace",
                                {kCompleted, "/family Pro /serialnumber ******** /s",
                                 "the family \"Pro\", silently", "none"}},
                      TraceCase{"CommandLineWithErrors",
                                L"/familly Pro /serialnumber 1 /s",
                                nullptr,
                                false,
                                0,
                                2,
                                0x800003E9,
                                "warn",
                                {kHadErrors, "/familly Pro /serialnumber ******** /s", "none",
                                 "ERROR: \"familly\" is not a recognized command line flag.\r\n"
                                 "ERROR: \"Pro\" is not a valid command line flag or argument."}},
                      TraceCase{"SilentWithoutSerialNumber",
                                L"/family Pro /s",
                                nullptr,
                                false,
                                0,
                                2,
                                0x800003EA,
                                "warn",
                                {kCompleted, "/family Pro /s",
                                 "the family \"Pro\" version \"0.0.0\", with the wizard", "none"}},
                      TraceCase{
                          "ExceptionFromTheLibrary",
                          L"/family Pro /serialnumber 1234-5678 /s",
                          L"ActivateFamilySilently",
                          false,
                          1,
                          1,
                          0xC00003EB,
                          "err",
                          {"The licensing library failed in ActivateFamilySilently (injected by "
                           "QM_LICENSING_FAIL).",
                           "/family Pro /serialnumber ******** /s", "the family \"Pro\", silently",
                           "none"}},
                      TraceCase{"NoArguments",
                                L"",
                                nullptr,
                                true,
                                0,
                                4,
                                0x400003F2,
                                "trace",
                                {"@app", "none", "none", "none"}}),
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
