#include <gtest/gtest.h>

#include <cstdlib>

#include "Quellmark/StandInJournal.h"
#include "commandline/CommandLine.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/FakeTranscript.h"

namespace {

const char kCreateClient[] = "licensing: CreateClient(\"en-US\")";
const char kUpdate[] = "licensing: UpdateSerialNumbers()";
const char kFamily[] = "debug: Activating a family.";
const char kComponent[] = "debug: Activating a component.";
const char kFeature[] = "debug: Activating a feature.";
const char kActivateAll[] =
    "licensing: StartLicensingWizard([], CustomWizardInfo{2, null, 0.0.0.0, 2}, \"en-GB\", null)";
const char kNullClient[] = "error: ERROR: The client object is null";

std::string Wizard(const std::string& request) {
    return "licensing: StartLicensingWizard([CheckoutRequest{" + request + "}], 0)";
}
std::string NotValid(const std::string& value) {
    return "error: ERROR: \"" + value + "\" is not a valid command line flag or argument.";
}
std::string NotRecognized(const std::string& name) {
    return "error: ERROR: \"" + name + "\" is not a recognized command line flag.";
}
std::string BadLocale(const std::string& value) {
    return "error: ERROR: Failed to create a locale from the argument passed (" + value +
           ") in the command line.";
}
std::string Server(const std::string& name, bool taken) {
    return "licensing: TryAddToServerList(\"" + name +
           "\")\ndebug: " + (taken ? "Adding server: " : "Invalid server name: ") + name;
}

// What the run did, in order: a log record as its message alone (the prefix is the log's
// business), journal lines and debug lines as they are.
std::vector<std::string> Events() { return testsupport::MessageTranscript(); }

// "error: X" stands for the log record X followed by the debug line X; "\n" separates events.
std::vector<std::string> Expand(const std::vector<std::string>& expected) {
    std::vector<std::string> events;
    for (const std::string& item : expected) {
        size_t begin = 0;
        for (size_t end = item.find('\n'); begin != std::string::npos;
             begin = end == std::string::npos ? end : end + 1, end = item.find('\n', begin)) {
            const std::string event = item.substr(begin, end - begin);
            if (event.rfind("error: ", 0) == 0) {
                events.push_back("log: " + event.substr(7));
                events.push_back("debug: " + event.substr(7));
            } else {
                events.push_back(event);
            }
        }
    }
    return events;
}

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        Quellmark::LicenseManagement::StandIn::ResetEnvironment();
    }
    void TearDown() override { SetUp(); }
};

struct Case {
    const wchar_t* commandLine;
    bool success;
    std::vector<std::string> events;
};

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        fake::Reset();
        CommandLine commandLine;
        EXPECT_EQ(commandLine.Parse(c.commandLine), c.success)
            << ::testing::PrintToString(std::wstring(c.commandLine));
        EXPECT_EQ(Events(), Expand(c.events))
            << ::testing::PrintToString(std::wstring(c.commandLine));
    }
}

TEST_F(CommandLineTest, EachActivationFlagDispatchesItsRequest) {
    RunCases({
        {L"/family F", true, {kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        {L"-FAMILY F", true, {kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        {L"/s /family F", true, {kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        {L"/family F /serialnumber 1234",
         true,
         {kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        {L"/s /family F /serialnumber 1234",
         true,
         {kCreateClient, kUpdate, kFamily,
          R"(licensing: ActivateFamilySilently("F", "1234", "", "", "", 0))"}},
        {L"/family F /serialnumber 1234 /firstname Ann /lastname Lee /organizationname Blue -S",
         true,
         {kCreateClient, kUpdate, kFamily,
          R"(licensing: ActivateFamilySilently("F", "1234", "Ann", "Lee", "Blue", 0))"}},
        {L"/component C 1.0",
         true,
         {kCreateClient, kUpdate, kComponent, Wizard("\"C\", 1.0.0.0, 0")}},
        {L"/s /component C 1.0 /serialnumber 1",
         true,
         {kCreateClient, kUpdate, kComponent, Wizard("\"C\", 1.0.0.0, 0")}},
        {L"/activate F 2.0", true, {kCreateClient, kUpdate, kFeature, Wizard("\"F\", 2.0.0.0, 1")}},
        {L"/activate F /s 2.0",
         true,
         {kCreateClient, kUpdate, kFeature, Wizard("\"F\", 2.0.0.0, 1")}},
        {L"/activate F /s 2.0 /serialnumber 99 /firstname A",
         true,
         {kCreateClient, kUpdate, kFeature,
          R"(licensing: ActivatePackagesSilently([PackageActivationRequest{"F", 2.0.0.0, "99"}], )"
          R"("A", "", "", 0))"}},
        {L"/all", true, {kCreateClient, kUpdate, kActivateAll}},
        {L"/ALL", true, {kCreateClient, kUpdate, kActivateAll}},
        {L"/All", true, {kCreateClient, kUpdate, kActivateAll}},
        {L"-all", true, {kCreateClient, kUpdate, kActivateAll}},
        {L"/all /s", true, {kCreateClient, kUpdate, kActivateAll}},
        {L"/all P",
         true,
         {kCreateClient, kUpdate,
          R"(licensing: StartLicensingWizardForProductActivation("P", 0))"}},
        {L"/addservers a", true, {Server("a", true), kCreateClient, kUpdate}},
        {L"/family", true, {kCreateClient, kUpdate}},
        {L"/s", true, {kCreateClient, kUpdate}},
    });
}

std::vector<std::wstring> versionTexts;
void ObserveVersionText(const std::wstring& text) { versionTexts.push_back(text); }

TEST_F(CommandLineTest, EachRequestGetsItsVersionAsTheTextTheLibraryIsGiven) {
    // The journal prints 0.0.0.0 for both "" and "0.0.0": only the text tells them apart.
    const struct {
        const wchar_t* commandLine;
        std::vector<std::wstring> texts;
    } cases[] = {
        {L"/family F", {L"0.0.0"}},
        {L"/s /family F", {L"0.0.0"}},
        {L"/component C", {L""}},
        {L"/component C 1.2", {L"1.2"}},
        {L"/activate P", {L""}},
        {L"/activate P 2.0 /s /serialnumber 1", {L"2.0"}},
        {L"/all", {}},
        {L"/s /family F /serialnumber 1", {}},
    };
    Quellmark::LicenseManagement::StandIn::SetVersionTextObserver(ObserveVersionText);
    for (const auto& c : cases) {
        versionTexts.clear();
        CommandLine commandLine;
        commandLine.Parse(c.commandLine);
        EXPECT_EQ(versionTexts, c.texts) << ::testing::PrintToString(std::wstring(c.commandLine));
    }
    Quellmark::LicenseManagement::StandIn::SetVersionTextObserver(nullptr);
}

TEST_F(CommandLineTest, OnlyTheFirstRequestInOrderOfPrecedenceIsDispatched) {
    RunCases({
        {L"/activate X /component C /family F /all P",
         true,
         {kCreateClient, kUpdate,
          R"(licensing: StartLicensingWizardForProductActivation("P", 0))"}},
        {L"/all P /family F",
         true,
         {kCreateClient, kUpdate,
          R"(licensing: StartLicensingWizardForProductActivation("P", 0))"}},
        {L"/all /family F", true, {kCreateClient, kUpdate, kActivateAll}},
        {L"/all /all P", true, {kCreateClient, kUpdate, kActivateAll}},
        {L"/activate X /component C /family F",
         true,
         {kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        {L"/component C /activate F",
         true,
         {kCreateClient, kUpdate, kComponent, Wizard("\"C\", 0.0.0.0, 0")}},
        {L"/family A /family B",
         true,
         {kCreateClient, kUpdate, kFamily, Wizard("\"B\", 0.0.0.0, 2")}},
        {L"/activate A 1.0 /activate B",
         true,
         {kCreateClient, kUpdate, kFeature, Wizard("\"B\", 1.0.0.0, 1")}},
        // The empty word is the product: neither everything nor a product is asked for.
        {L"/all  /s", true, {kCreateClient, kUpdate}},
    });
}

TEST_F(CommandLineTest, WordsThatNoFlagTakesAreReportedAndTheRestStillRuns) {
    RunCases({
        {L"/Foo", false, {NotRecognized("foo"), kCreateClient, kUpdate}},
        {L"/", false, {NotRecognized(""), kCreateClient, kUpdate}},
        {L"--s", false, {NotRecognized("-s"), kCreateClient, kUpdate}},
        {L"//s", false, {NotRecognized("/s"), kCreateClient, kUpdate}},
        {L"/s\t", false, {NotRecognized("s\t"), kCreateClient, kUpdate}},
        {L"F", false, {NotValid("F"), kCreateClient, kUpdate}},
        {L"/s  /family F",
         false,
         {NotValid(""), kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        {L"/family F ",
         false,
         {NotValid(""), kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        {L"/Foo x /family F",
         false,
         {NotRecognized("foo"), NotValid("x"), kCreateClient, kUpdate, kFamily,
          Wizard("\"F\", 0.0.0.0, 2")}},
        {L"\"/s\" /family F /serialnumber 1",
         false,
         {NotValid("/s"), kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        {L"/s /family F /serialnumber 1 /organizationname \"Blue Harbour\"",
         false,
         {NotValid("Harbour"), kCreateClient, kUpdate, kFamily,
          R"(licensing: ActivateFamilySilently("F", "1", "", "", "Blue", 0))"}},
        // The first name cleared the remembered feature name.
        {L"/activate F /firstname A 2.0",
         false,
         {NotValid("2.0"), kCreateClient, kUpdate, kFeature, Wizard("\"F\", 0.0.0.0, 1")}},
        {L"/component C 1.0 2.0",
         false,
         {NotValid("2.0"), kCreateClient, kUpdate, kComponent, Wizard("\"C\", 1.0.0.0, 0")}},
    });
}

TEST_F(CommandLineTest, AFlagWaitingForItsValueTakesTheNextWordWhateverItIs) {
    RunCases({
        {L"/firstname /s /family F /serialnumber 1",
         true,
         {kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        {L"/s /firstname /s /family F /serialnumber 1",
         true,
         {kCreateClient, kUpdate, kFamily,
          R"(licensing: ActivateFamilySilently("F", "1", "/s", "", "", 0))"}},
        {L"/activate F  /s", true, {kCreateClient, kUpdate, kFeature, Wizard("\"F\", 0.0.0.0, 1")}},
        {L"/family \"'F'\"", true, {kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        {L"/family 'a\"b'",
         true,
         {kCreateClient, kUpdate, kFamily, Wizard("\"a\\\"b\", 0.0.0.0, 2")}},
        {L"/family \"\"", true, {kCreateClient, kUpdate}},
        {L"/s /activate F \"3.1\" /serialnumber 7",
         true,
         {kCreateClient, kUpdate, kFeature,
          R"(licensing: ActivatePackagesSilently([PackageActivationRequest{"F", 3.1.0.0, "7"}], )"
          R"("", "", "", 0))"}},
    });
}

TEST_F(CommandLineTest, LocaleGivesTheClientItsCultureOrIsReportedWithoutFailing) {
    RunCases({
        {L"/locale 1031", true, {"licensing: CreateClient(\"de-DE\")", kUpdate}},
        {L"/locale +1031", true, {"licensing: CreateClient(\"de-DE\")", kUpdate}},
        {L"/locale 127", true, {"licensing: CreateClient(\"\")", kUpdate}},
        // Neutral: the user's default culture, which the fake keeps as en-US.
        {L"/locale 0", true, {"licensing: CreateClient(\"en-US\")", kUpdate}},
        {L"/locale \"1055\"", true, {"licensing: CreateClient(\"tr-TR\")", kUpdate}},
        {L"/locale 1031 /locale 1033", true, {kCreateClient, kUpdate}},
        {L"/locale abc", true, {BadLocale("abc"), kCreateClient, kUpdate}},
        {L"/locale 1031 /locale abc",
         true,
         {BadLocale("abc"), "licensing: CreateClient(\"de-DE\")", kUpdate}},
        {L"/locale -1", true, {BadLocale("-1"), kCreateClient, kUpdate}},
        {L"/locale -1031", true, {BadLocale("-1031"), kCreateClient, kUpdate}},
        {L"/locale 4242", true, {BadLocale("4242"), kCreateClient, kUpdate}},
        {L"/locale 4294968327", true, {BadLocale("4294968327"), kCreateClient, kUpdate}},
        {L"/locale 2147483648", true, {BadLocale("2147483648"), kCreateClient, kUpdate}},
        {L"/locale 99999999999", true, {BadLocale("99999999999"), kCreateClient, kUpdate}},
        // More digits than 64 bits hold: the reading stops at the limit, before it overflows.
        {L"/locale 99999999999999999999",
         true,
         {BadLocale("99999999999999999999"), kCreateClient, kUpdate}},
        {L"/locale 10 31", false, {BadLocale("10"), NotValid("31"), kCreateClient, kUpdate}},
        {L"/locale 0x407", true, {BadLocale("0x407"), kCreateClient, kUpdate}},
        // The colon follows the 9 in the character set: a digit test one too wide reads 1031.
        {L"/locale 0:31", true, {BadLocale("0:31"), kCreateClient, kUpdate}},
        {L"/locale +", true, {BadLocale("+"), kCreateClient, kUpdate}},
        {L"/locale \"\"", true, {BadLocale(""), kCreateClient, kUpdate}},
        {L"/locale /s /family F /serialnumber 1",
         true,
         {BadLocale("/s"), kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")}},
        // Activate everything takes the UI culture, never the one given here.
        {L"/locale 1031 /all", true, {"licensing: CreateClient(\"de-DE\")", kUpdate, kActivateAll}},
    });
}

TEST_F(CommandLineTest, ANegativeIdentifierHasNoCultureEvenWhereItsBitPatternWould) {
    fake::Get().cultures[static_cast<std::uint32_t>(-1031)] = L"xx-XX";
    CommandLine commandLine;
    EXPECT_TRUE(commandLine.Parse(L"/locale -1031"));
    EXPECT_EQ(Events(), Expand({BadLocale("-1031"), kCreateClient, kUpdate}));
}

TEST_F(CommandLineTest, ServersAreAddedAsTheyAreMetAndATrailingCommaContinuesTheList) {
    RunCases({
        {L"/addservers a, b", true, {Server("a", true), Server("b", true), kCreateClient, kUpdate}},
        {L"/addservers a,b", true, {Server("a,b", false), kCreateClient, kUpdate}},
        {L"/addservers a ,b", false, {Server("a", true), NotValid(",b"), kCreateClient, kUpdate}},
        {L"/addservers a, /s /family F /serialnumber 1",
         true,
         {Server("a", true), Server("/s", false), kCreateClient, kUpdate, kFamily,
          Wizard("\"F\", 0.0.0.0, 2")}},
        {L"/addservers a,", true, {Server("a", true), kCreateClient, kUpdate}},
        {L"/addservers a,, b",
         true,
         {Server("a,", false), Server("b", true), kCreateClient, kUpdate}},
        {L"/addservers \"a,\" b",
         true,
         {Server("a", true), Server("b", true), kCreateClient, kUpdate}},
        {L"/addservers ,", true, {Server("", false), kCreateClient, kUpdate}},
        {L"/addservers a /addservers b /family F",
         true,
         {Server("a", true), Server("b", true), kCreateClient, kUpdate, kFamily,
          Wizard("\"F\", 0.0.0.0, 2")}},
    });
}

TEST_F(CommandLineTest, SerialNumbersAreMaskedInErrorTexts) {
    RunCases({
        {L"/serialnumber  ABC", false, {NotValid("********"), kCreateClient, kUpdate}},
        {L"/SerialNumber  \"ABC\"", false, {NotValid("********"), kCreateClient, kUpdate}},
        // After an empty word, which is the (empty) serial number, a flag is read as a flag and
        // is no secret.
        {L"-serialnumber  /Foo", false, {NotRecognized("foo"), kCreateClient, kUpdate}},
        {L"/serialnumber /Foo", true, {kCreateClient, kUpdate}},
        {L"/locale /serialnumber 1234",
         false,
         {BadLocale("/serialnumber"), NotValid("********"), kCreateClient, kUpdate}},
        // The stray words after it up to the next flag are the rest of the serial number; after
        // the flag, words are quoted as they are.
        {L"/serialnumber  ABC DEF /x GHI",
         false,
         {NotValid("********"), NotValid("********"), NotRecognized("x"), NotValid("GHI"),
          kCreateClient, kUpdate}},
        {L"/s /family F /serialnumber ABCD EFGH",
         false,
         {NotValid("********"), kCreateClient, kUpdate, kFamily,
          R"(licensing: ActivateFamilySilently("F", "ABCD", "", "", "", 0))"}},
        // Near misses of the syntax: the parser reads them as ever, and its texts hide the value.
        {L"/serialnumber:SECRET /SerialNumber=SECRET",
         false,
         {NotRecognized("serialnumber:********"), NotRecognized("serialnumber=********"),
          kCreateClient, kUpdate}},
        {L"/serialnumber\tSECRET",
         false,
         {NotRecognized("serialnumber\t********"), kCreateClient, kUpdate}},
        {L"\"/serialnumber:SECRET\"",
         false,
         {NotValid("/serialnumber:********"), kCreateClient, kUpdate}},
        {L"\"/serialnumber SECRET\"",
         false,
         {NotValid("/serialnumber"), NotValid("********"), kCreateClient, kUpdate}},
        // A quoted serial number is read as ever, its first word the serial number and the rest
        // stray, but every word of it up to the closing quote is hidden.
        // The flag inside the quotes, which the parser reads as a flag, is shown; it ends the rest
        // of the serial number that the closing quote would not have ended.
        {L"/s /family F /serialnumber \"12 /Foo 34\" 56",
         false,
         {NotRecognized("foo"), NotValid("********"), NotValid("56"), kCreateClient, kUpdate,
          kFamily, R"(licensing: ActivateFamilySilently("F", "12", "", "", "", 0))"}},
        {L"/serialnumber '12 /locale 34'", true, {BadLocale("********"), kCreateClient, kUpdate}},
        // An empty word is no secret, even inside the quotes.
        {L"/serialnumber \"12  34",
         false,
         {NotValid(""), NotValid("********"), kCreateClient, kUpdate}},
        // The value that a flag takes shows its secret part as every other output does.
        {L"/family /serialnumber:X",
         true,
         {kCreateClient, kUpdate, kFamily,
          R"(licensing: StartLicensingWizard([CheckoutRequest{"/serialnumber:X", 0.0.0.0, 2}], 0))"}},
    });
}

TEST_F(CommandLineTest, ErrorTextsAreNarrowedForTheLogOnly) {
    RunCases({
        {L"/fo\u00e9 /f\u03bb",
         false,
         {"log: ERROR: \"fo\xE9\" is not a recognized command line flag.",
          "debug: ERROR: \"fo\xC3\xA9\" is not a recognized command line flag.",
          "log: ERROR: \"f?\" is not a recognized command line flag.",
          "debug: ERROR: \"f\xCE\xBB\" is not a recognized command line flag.", kCreateClient,
          kUpdate}},
    });
}

TEST_F(CommandLineTest, WithoutAClientEveryRequestIsReportedAsAnErrorAndNoneIsMade) {
    setenv("QM_LICENSING_NO_CLIENT", "1", 1);
    RunCases({
        {L"/all", false, {kCreateClient, kUpdate, kNullClient}},
        {L"/all P", false, {kCreateClient, kUpdate, kNullClient}},
        {L"/family F", false, {kCreateClient, kUpdate, kFamily, kNullClient}},
        {L"/s /family F /serialnumber 1", false, {kCreateClient, kUpdate, kFamily, kNullClient}},
        {L"/component C", false, {kCreateClient, kUpdate, kComponent, kNullClient}},
        {L"/activate F", false, {kCreateClient, kUpdate, kFeature, kNullClient}},
        // No request is built, so the version text is never read.
        {L"/s /activate F bad /serialnumber 1",
         false,
         {kCreateClient, kUpdate, kFeature, kNullClient}},
        {L"/activate F bad", false, {kCreateClient, kUpdate, kFeature, kNullClient}},
        // Nothing to dispatch, so no client is needed and nothing is reported.
        {L"/addservers a", true, {Server("a", true), kCreateClient, kUpdate}},
    });
}

TEST_F(CommandLineTest, RebootFollowsTheLastChoice) {
    const struct {
        const wchar_t* commandLine;
        bool reboot;
    } cases[] = {
        {L"/s", false},
        {L"/reboot TRUE", true},
        {L"/reboot True", true},
        {L"/reboot true", true},
        {L"/reboot 1", true},
        {L"/reboot \"true\"", true},
        {L"-REBOOT tRuE", true},
        {L"/reboot yes", false},
        {L"/reboot 0", false},
        {L"/reboot 01", false},
        {L"/reboot  true", false},
        {L"/reboot", false},
        {L"/reboot 1 /reboot no", false},
        {L"/reboot no /reboot 1", true},
    };
    for (const auto& c : cases) {
        fake::Reset();
        CommandLine commandLine;
        commandLine.Parse(c.commandLine);
        EXPECT_EQ(commandLine.IsReboot(), c.reboot)
            << ::testing::PrintToString(std::wstring(c.commandLine));
    }
}

TEST_F(CommandLineTest, LibraryAndNarrowingFailuresEndParseAtOnce) {
    const struct {
        const char* failing;  // QM_LICENSING_FAIL, or null
        const wchar_t* commandLine;
        std::vector<std::string> events;
        const wchar_t* message;  // a part of the exception's message
    } cases[] = {
        {"TryAddToServerList",
         L"/addservers a, b /Foo",
         {"licensing: TryAddToServerList(\"a\")"},
         L"TryAddToServerList"},
        {"CreateClient", L"/family F", {kCreateClient}, L"CreateClient"},
        {"UpdateSerialNumbers", L"/family F", {kCreateClient, kUpdate}, L"UpdateSerialNumbers"},
        {"StartLicensingWizard",
         L"/family F",
         {kCreateClient, kUpdate, kFamily, Wizard("\"F\", 0.0.0.0, 2")},
         L"StartLicensingWizard"},
        {"StartLicensingWizard",
         L"/all",
         {kCreateClient, kUpdate, kActivateAll},
         L"StartLicensingWizard"},
        {"StartLicensingWizardForProductActivation",
         L"/all P",
         {kCreateClient, kUpdate, R"(licensing: StartLicensingWizardForProductActivation("P", 0))"},
         L"StartLicensingWizardForProductActivation"},
        {"ActivateFamilySilently",
         L"/s /family F /serialnumber 1",
         {kCreateClient, kUpdate, kFamily,
          R"(licensing: ActivateFamilySilently("F", "1", "", "", "", 0))"},
         L"ActivateFamilySilently"},
        {"ActivatePackagesSilently",
         L"/s /activate F /serialnumber 1",
         {kCreateClient, kUpdate, kFeature,
          R"(licensing: ActivatePackagesSilently([PackageActivationRequest{"F", 0.0.0.0, "1"}], )"
          R"("", "", "", 0))"},
         L"ActivatePackagesSilently"},
        {nullptr, L"/activate F x.y", {kCreateClient, kUpdate, kFeature}, L"\"x.y\""},
        {nullptr,
         L"/s /activate F x.y /serialnumber 1",
         {kCreateClient, kUpdate, kFeature},
         L"\"x.y\""},
        // Right after a feature name a quoted flag is its version.
        {nullptr, L"/activate F \"/s\"", {kCreateClient, kUpdate, kFeature}, L"\"/s\""},
        {nullptr,
         L"/component C 1.2.3.4.5",
         {kCreateClient, kUpdate, kComponent},
         L"\"1.2.3.4.5\""},
    };
    for (const auto& c : cases) {
        fake::Reset();
        if (c.failing != nullptr) {
            setenv("QM_LICENSING_FAIL", c.failing, 1);
        } else {
            unsetenv("QM_LICENSING_FAIL");
        }
        const std::string label = ::testing::PrintToString(std::wstring(c.commandLine));
        CommandLine commandLine;
        try {
            commandLine.Parse(c.commandLine);
            ADD_FAILURE() << label << " did not throw";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.message), std::wstring::npos)
                << label << ": " << ::testing::PrintToString(e.Message());
        }
        EXPECT_EQ(Events(), Expand(c.events)) << label;
    }
}

TEST_F(CommandLineTest, ARefusedNarrowingEndsParseBeforeAnythingIsWritten) {
    fake::Get().refuseNarrowing = true;
    CommandLine commandLine;
    try {
        commandLine.Parse(L"/Foo /family F");
        ADD_FAILURE() << "did not throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(),
                  L"Conversion from WideChar to MultiByte failed.  Please check the content of "
                  L"the string and/or locale settings.");
    }
    EXPECT_EQ(Events(), std::vector<std::string>());
}

}  // namespace
