// CommandLine against the real platform under Wine: cultures from locale identifiers, the thread's
// cultures, invariant flag names under a Turkish thread locale, and the stand-in's journal file.
#include <gtest/gtest.h>

#include "Quellmark/StandInJournal.h"
#include "commandline/CommandLine.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

// The log takes its file's place once, when the program starts: with no Data value in the test's
// registry, Legacy.log in the slot's temporary directory. What this program wrote there is
// removed at its end, so that nothing of it stays in the slot.
class TemporaryLogOfThisProgram : public ::testing::Environment {
public:
    void SetUp() override {
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH + 1, temp);
        m_path = std::wstring(temp) + L"Legacy.log";
        m_ours = !wintest::FileExists(m_path);
    }
    void TearDown() override {
        if (m_ours) {
            DeleteFileW(m_path.c_str());
        }
    }

private:
    std::wstring m_path;
    bool m_ours = false;
};

const ::testing::Environment* const temporaryLog =
    ::testing::AddGlobalTestEnvironment(new TemporaryLogOfThisProgram);

std::vector<std::string> journal;
void Observe(const std::string& line) { journal.push_back(line); }

class CommandLineWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_locale = GetThreadLocale();
        m_uiLanguage = GetThreadUILanguage();
        ASSERT_TRUE(SetThreadLocale(1033));  // en-US
        ASSERT_EQ(SetThreadUILanguage(1033), 1033);
        journal.clear();
        Quellmark::LicenseManagement::StandIn::SetJournalObserver(Observe);
    }
    void TearDown() override {
        Quellmark::LicenseManagement::StandIn::SetJournalObserver(nullptr);
        SetThreadLocale(m_locale);
        SetThreadUILanguage(m_uiLanguage);
    }

private:
    LCID m_locale = 0;
    LANGID m_uiLanguage = 0;
};

std::string Narrow(const wchar_t* name) {
    std::string narrow;
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        narrow += static_cast<char>(*c);
    }
    return narrow;
}

std::string UserDefault() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    return Narrow(name);
}

// The culture the system reports for the thread's UI language. Wine's SetThreadUILanguage does not
// change what GetThreadUILanguage reports, so this is the prefix's UI language there.
std::string UICultureName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    LCIDToLocaleName(MAKELCID(GetThreadUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH,
                     0);
    return Narrow(name);
}

TEST_F(CommandLineWinTest, LocaleIdentifiersBecomeTheClientsCultureWhenTheSystemHasOne) {
    const struct {
        const wchar_t* commandLine;
        const char* createClient;  // the culture the client gets; null: the user's default
    } cases[] = {
        {L"/locale 1031", R"(CreateClient("de-DE"))"},
        {L"/locale 1036", R"(CreateClient("fr-FR"))"},
        {L"/locale 1055", R"(CreateClient("tr-TR"))"},
        {L"/locale 127", R"(CreateClient(""))"},  // the invariant culture
        // Wine's LCIDToLocaleName maps 0 (LOCALE_NEUTRAL) to the user's default locale.
        {L"/locale 0", nullptr},
        // Neutral identifiers: Windows names the neutral culture, Wine a specific one.
        {L"/locale 7", wintest::UnderWine() ? R"(CreateClient("de-DE"))" : R"(CreateClient("de"))"},
        {L"/locale 31748",  // 0x7C04
         wintest::UnderWine() ? R"(CreateClient("zh-HK"))" : R"(CreateClient("zh-Hant"))"},
        {L"/locale 0x7C04", R"(CreateClient("fr-CA"))"},  // decimal only
        {L"/locale 102:", R"(CreateClient("fr-CA"))"},    // not 1030 (da-DK): ':' is no digit
        {L"/locale -", R"(CreateClient("fr-CA"))"},       // a bare sign is no number
        {L"/locale +", R"(CreateClient("fr-CA"))"},
        {L"/locale  /s", R"(CreateClient("fr-CA"))"},  // the empty word between the blanks
        {L"/locale -1", R"(CreateClient("fr-CA"))"},
        {L"/locale abc", R"(CreateClient("fr-CA"))"},
        {L"/locale 99999999999", R"(CreateClient("fr-CA"))"},
        {L"/locale 1031 /locale abc", R"(CreateClient("de-DE"))"},
    };
    // A thread culture unlike the prefix's default, so that a kept culture shows.
    ASSERT_TRUE(SetThreadLocale(MAKELCID(0x0C0C, SORT_DEFAULT)));  // fr-CA
    for (const auto& c : cases) {
        journal.clear();
        CommandLine commandLine;
        // An unusable locale is reported but is no failure.
        EXPECT_TRUE(commandLine.Parse(c.commandLine))
            << ::testing::PrintToString(std::wstring(c.commandLine));
        ASSERT_FALSE(journal.empty());
        EXPECT_EQ(journal.front(), c.createClient != nullptr
                                       ? c.createClient
                                       : "CreateClient(\"" + UserDefault() + "\")")
            << ::testing::PrintToString(std::wstring(c.commandLine));
    }
}

TEST_F(CommandLineWinTest, TheClientGetsTheCultureAndActivateEverythingTheUICulture) {
    ASSERT_TRUE(SetThreadLocale(1031));  // de-DE
    SetThreadUILanguage(1036);           // fr-FR where the system follows it
    ASSERT_NE(UICultureName(), "de-DE");
    CommandLine commandLine;
    EXPECT_TRUE(commandLine.Parse(L"/all"));
    EXPECT_EQ(journal, (std::vector<std::string>{
                           R"(CreateClient("de-DE"))", "UpdateSerialNumbers()",
                           R"(StartLicensingWizard([], CustomWizardInfo{2, null, 0.0.0.0, 2}, ")" +
                               UICultureName() + R"(", null))"}));
}

TEST_F(CommandLineWinTest, ActivateEverythingIgnoresTheCultureGivenByLocale) {
    CommandLine commandLine;
    EXPECT_TRUE(commandLine.Parse(L"/locale 1055 /all"));
    ASSERT_EQ(journal.size(), 3u);
    EXPECT_EQ(journal[0], R"(CreateClient("tr-TR"))");
    EXPECT_EQ(journal[2], R"(StartLicensingWizard([], CustomWizardInfo{2, null, 0.0.0.0, 2}, ")" +
                              UICultureName() + R"(", null))");
}

TEST_F(CommandLineWinTest, FlagNamesAreRecognisedUnderATurkishThreadLocale) {
    ASSERT_TRUE(SetThreadLocale(1055));
    ASSERT_EQ(SetThreadUILanguage(1055), 1055);
    // The thread's own casing rules would turn the capital I into a dotless small i here.
    wchar_t lower = 0;
    ASSERT_EQ(LCMapStringW(GetThreadLocale(), LCMAP_LOWERCASE | LCMAP_LINGUISTIC_CASING, L"I", 1,
                           &lower, 1),
              1);
    ASSERT_EQ(lower, L'\u0131');
    CommandLine commandLine;
    EXPECT_TRUE(commandLine.Parse(L"/FAMILY F /SERIALNUMBER 1 /LOCALE 1031 /REBOOT TRUE"));
    EXPECT_TRUE(commandLine.IsReboot());
    EXPECT_EQ(journal, (std::vector<std::string>{
                           R"(CreateClient("de-DE"))", "UpdateSerialNumbers()",
                           R"(StartLicensingWizard([CheckoutRequest{"F", 0.0.0.0, 2}], 0))"}));
}

TEST_F(CommandLineWinTest, JournalFileWithANonAsciiPathGetsEveryCallInUtf8) {
    wintest::TempDirectory directory;
    // U+10437 beyond the first plane: a pair of surrogates in the file's name.
    const std::wstring path =
        directory.File(L"journal-\u00dcn\u00efc\u00f8d\u00e9-\u65e5\u672c-\U00010437.txt");
    const wintest::ScopedEnvironmentVariable journalFile(L"QM_LICENSING_JOURNAL", path.c_str());
    CommandLine commandLine;
    EXPECT_TRUE(commandLine.Parse(L"/addservers lic1 /s /family Gr\u00f6\u00dfe /serialnumber 1"));
    EXPECT_EQ(wintest::ReadFileBytes(path),
              "TryAddToServerList(\"lic1\")\n"
              "CreateClient(\"en-US\")\n"
              "UpdateSerialNumbers()\n"
              "ActivateFamilySilently(\"Gr\xC3\xB6\xC3\x9F"
              "e\", \"1\", \"\", \"\", \"\", 0)\n");
}

TEST_F(CommandLineWinTest, InjectedLibraryFailureLeavesParse) {
    const wintest::ScopedEnvironmentVariable fault(L"QM_LICENSING_FAIL", L"UpdateSerialNumbers");
    CommandLine commandLine;
    EXPECT_THROW(commandLine.Parse(L"/family F"), Exception);
    EXPECT_EQ(journal,
              (std::vector<std::string>{R"(CreateClient("en-US"))", "UpdateSerialNumbers()"}));
}

}  // namespace
