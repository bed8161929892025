// The real QMLicenseCmd.exe against serial numbers beside the characters of other scripts and in
// the forms its outputs give them: started through QMDebugView.exe for its debug lines, its log
// records read from the log file and its event from Wine's trace (EventTrace.h).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "EventTrace.h"
#include "tests/support/LicenceManager.h"
#include "tests/support/LogRecord.h"
#include "tests/support/SecretOutputChecks.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

// What the debug-output channel carries for wide text: OutputDebugStringW passes it on in the
// ANSI code page.
std::string AsDebugOutput(const std::wstring& text) { return wintest::Narrow(text, CP_ACP, 0); }
// What the program logs for wide text: narrowed in the ANSI code page without best fit.
std::string AsLogged(const std::wstring& text) {
    return wintest::Narrow(text, CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS);
}

const testsupport::OutputForms kWindowsForms = {AsDebugOutput, AsLogged, wintest::ToUtf8};

class SecretOutputsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(m_logs.c_str(), nullptr));
        wintest::SetLicenceManagerString(wintest::RegistryView::Bit32, L"Data", m_logs);
    }

    // The run of text after the program's name; with libraryFails, the dispatch fails with a
    // message that quotes its arguments.
    testsupport::RunOutputs Run(const std::wstring& text, bool libraryFails) {
        testsupport::RunOutputs outputs;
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

TEST_P(SecretAttackTest, NoOutputShowsTheSerialNumberAndTheProgramsTextsStandWhole) {
    const testsupport::SecretAttackCase& attack = GetParam();
    testsupport::ExpectNoSecretShown(
        attack, Run(attack.commandLine, attack.libraryNamesItsArguments), kWindowsForms);
}

INSTANTIATE_TEST_SUITE_P(Attacks, SecretAttackTest,
                         ::testing::ValuesIn(testsupport::kSecretAttackCases),
                         [](const ::testing::TestParamInfo<testsupport::SecretAttackCase>& attack) {
                             return attack.param.name;
                         });

class MaskedFormTest : public SecretOutputsTest,
                       public ::testing::WithParamInterface<testsupport::MaskedFormCase> {};

TEST_P(MaskedFormTest, EveryOutputShowsTheSameMaskedForm) {
    testsupport::ExpectOneMaskedForm(GetParam(), Run(GetParam().commandLine, false), kWindowsForms);
}

INSTANTIATE_TEST_SUITE_P(Words, MaskedFormTest, ::testing::ValuesIn(testsupport::kMaskedFormCases),
                         [](const ::testing::TestParamInfo<testsupport::MaskedFormCase>& form) {
                             return form.param.name;
                         });

}  // namespace
