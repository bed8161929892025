// The real QMLicenseCmd.exe against serial numbers beside the characters of other scripts and in
// the forms its outputs give them: started through QMDebugView.exe for its debug lines, its log
// records read from the log file and its event from Wine's trace (EventTrace.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "EventTrace.h"
#include "LicenceManager.h"
#include "LogRecord.h"
#include "MaskedFormCases.h"
#include "SecretAttackCases.h"
#include "WinTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// What the debug-output channel carries for wide text: OutputDebugStringW passes it on in the
// ANSI code page.
std::string AsDebugOutput(const std::wstring& text) { return wintest::Narrow(text, CP_ACP, 0); }
// What the program logs for wide text: narrowed in the ANSI code page without best fit.
std::string AsLogged(const std::wstring& text) {
    return wintest::Narrow(text, CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS);
}

// The text with every mask taken out: what the masks hide is no form of a secret.
std::string WithoutMasks(std::string text) {
    for (size_t mask = text.find("********"); mask != std::string::npos;
         mask = text.find("********", mask)) {
        text.erase(mask, 8);
    }
    return text;
}

struct Outputs {
    Lines debug;    // each without its CR LF
    Lines records;  // the messages of the log's records
    Lines event;    // the insertion strings of the run's one event
};

class SecretOutputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(m_logs.c_str(), nullptr));
        wintest::SetLicenceManagerString(wintest::RegistryView::Bit32, L"Data", m_logs);
    }

    // The run of text after the program's name; with libraryFails, the dispatch fails with a
    // message that quotes its arguments.
    Outputs Run(const std::wstring& text, bool libraryFails) {
        Outputs outputs;
        const std::wstring trace = wintest::TraceFile();
        EXPECT_FALSE(trace.empty()) << "run through tests/e2e/run-with-wine-trace.sh";
        const size_t before = wintest::ReadFileBytes(trace).size();
        wintest::Environment environment = {{L"WINEDEBUG", L"+eventlog"},
                                            {L"QM_LICENSING_JOURNAL", m_temp.File(L"journal.txt")}};
        if (libraryFails) {
            environment.emplace_back(L"QM_LICENSING_FAIL", L"ActivateFamilySilently");
            environment.emplace_back(L"QM_LICENSING_FAIL_NAMES_ARGUMENTS", L"1");
        }
        const std::wstring build = wintest::BuildDirectory();
        const wintest::ProcessResult run = wintest::RunProcess(
            L"\"" + build + L"\\QMDebugView.exe\" \"" + build + L"\\QMLicenseCmd.exe\" " + text,
            environment);
        outputs.debug = wintest::SplitCrLfLines(run.output);
        for (const std::string& line :
             wintest::SplitCrLfLines(wintest::ReadFileBytes(m_logs + L"\\Legacy.log"))) {
            const std::optional<testsupport::LogRecord> record =
                testsupport::ParseDetailedRecord(line);
            outputs.records.push_back(record ? record->message : line);
        }
        const std::vector<wintest::TracedEvent> events =
            wintest::TracedEvents(wintest::TracedAfter(trace, before));
        EXPECT_EQ(events.size(), 1u);
        if (!events.empty()) {
            outputs.event = events[0].strings;
        }
        return outputs;
    }

    wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_temp;
    const std::wstring m_logs = m_temp.File(L"logs");
};

class SecretAttackTest : public SecretOutputsTest,
                         public ::testing::WithParamInterface<testsupport::SecretAttackCase> {};

// Every output of the run: no form of the serial number in any of them, the program's own texts
// whole, in the code pages that the debug output and the log narrow them in.
TEST_P(SecretAttackTest, NoOutputShowsTheSerialNumberAndTheProgramsTextsStandWhole) {
    const testsupport::SecretAttackCase& attack = GetParam();
    const Outputs run = Run(attack.commandLine, attack.libraryNamesItsArguments);
    Lines all = run.debug;
    all.insert(all.end(), run.records.begin(), run.records.end());
    all.insert(all.end(), run.event.begin(), run.event.end());
    for (const std::string& output : all) {
        for (const std::string& hidden : attack.hidden) {
            EXPECT_EQ(WithoutMasks(output).find(hidden), std::string::npos)
                << hidden << " in " << output;
        }
    }
    ASSERT_FALSE(run.records.empty());
    EXPECT_EQ(run.records[0].rfind("Arguments passed: ", 0), 0u) << run.records[0];
    auto next = run.debug.begin();
    for (const std::wstring& line : attack.shown) {
        const std::string shown = AsDebugOutput(line);
        next = std::find(next, run.debug.end(), shown);
        EXPECT_NE(next, run.debug.end()) << "no debug line " << shown;
        if (line.rfind(L"ERROR: ", 0) == 0) {
            const std::string recorded = AsLogged(line);
            EXPECT_NE(std::find(run.records.begin(), run.records.end(), recorded),
                      run.records.end())
                << "no record " << recorded;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Attacks, SecretAttackTest,
                         ::testing::ValuesIn(testsupport::kSecretAttackCases),
                         [](const ::testing::TestParamInfo<testsupport::SecretAttackCase>& attack) {
                             return attack.param.name;
                         });

class MaskedFormTest : public SecretOutputsTest,
                       public ::testing::WithParamInterface<testsupport::MaskedFormCase> {};

// Each output shows a secret word in the one masked form: the record (narrowed by truncation), the
// event's command line, its request and its errors, and the ERROR: lines.
TEST_P(MaskedFormTest, EveryOutputShowsTheSameMaskedForm) {
    const testsupport::MaskedFormCase& form = GetParam();
    const Outputs run = Run(form.commandLine, false);
    std::string truncated;
    for (const wchar_t c : std::wstring(form.shown)) {
        truncated += static_cast<char>(static_cast<unsigned>(c) & 0xFF);
    }
    Lines records = {"Arguments passed: " + truncated + "."};
    Lines errorLines;
    std::wstring eventErrors;
    for (const std::wstring& error : form.errors) {
        records.push_back(AsLogged(error));
        errorLines.push_back(AsDebugOutput(error));
        eventErrors += (eventErrors.empty() ? L"" : L"\r\n") + error;
    }
    EXPECT_EQ(run.records, records);
    Lines debugErrors;
    for (const std::string& line : run.debug) {
        if (line.rfind("ERROR: ", 0) == 0) {
            debugErrors.push_back(line);
        }
    }
    EXPECT_EQ(debugErrors, errorLines);
    ASSERT_GE(run.event.size(), 4u);
    EXPECT_EQ(run.event[1], wintest::ToUtf8(form.shown));
    EXPECT_EQ(run.event[2], wintest::ToUtf8(form.request));
    EXPECT_EQ(run.event[3], eventErrors.empty() ? "none" : wintest::ToUtf8(eventErrors));
}

INSTANTIATE_TEST_SUITE_P(Words, MaskedFormTest, ::testing::ValuesIn(testsupport::kMaskedFormCases),
                         [](const ::testing::TestParamInfo<testsupport::MaskedFormCase>& form) {
                             return form.param.name;
                         });

}  // namespace
