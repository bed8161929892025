#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "Quellmark/LicenseManagement.h"
#include "Quellmark/StandInJournal.h"

namespace {

using namespace Quellmark::LicenseManagement::ClientInteraction;
using Quellmark::LicenseManagement::EngineInterface::LicensingEngine;

std::vector<std::string> journal;
void Observe(const std::string& line) { journal.push_back(line); }

class LicensingStandIn : public ::testing::Test {
protected:
    void SetUp() override {
        Quellmark::LicenseManagement::StandIn::ResetEnvironment();
        journal.clear();
        Quellmark::LicenseManagement::StandIn::SetJournalObserver(Observe);
    }
    void TearDown() override { SetUp(); }
};

struct Operation {
    const char* name;
    std::function<void()> call;
    const char* line;
};

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"CreateClient", [] { Client::CreateClient(CultureInfo{L"de-DE"}); },
         R"(CreateClient("de-DE"))"},
        {"UpdateSerialNumbers", [] { Client::UpdateSerialNumbers(); }, "UpdateSerialNumbers()"},
        {"TryAddToServerList", [] { LicensingEngine::TryAddToServerList(L"27000@lic1"); },
         R"(TryAddToServerList("27000@lic1"))"},
        {"StartLicensingWizard",
         [] {
             Client().StartLicensingWizard(
                 {CheckoutRequest(L"F", Version(L"0.0.0"), RequestType::Family)},
                 SourceOfActivation::CommandLine);
         },
         R"(StartLicensingWizard([CheckoutRequest{"F", 0.0.0.0, 2}], 0))"},
        {"StartLicensingWizard",
         [] {
             std::shared_ptr<WizardResponse> response;
             Client().StartLicensingWizard(
                 {},
                 CustomWizardInfo(WizardMode::ActivateAll, std::nullopt, Version(),
                                  WizardStartMode::ActivationPage),
                 CultureInfo{L"en-US"}, response);
         },
         R"(StartLicensingWizard([], CustomWizardInfo{2, null, 0.0.0.0, 2}, "en-US", null))"},
        {"StartLicensingWizardForProductActivation",
         [] {
             Client().StartLicensingWizardForProductActivation(L"P",
                                                               SourceOfActivation::CommandLine);
         },
         R"(StartLicensingWizardForProductActivation("P", 0))"},
        {"ActivateFamilySilently",
         [] {
             Client().ActivateFamilySilently(L"F", L"1234", L"", L"", L"",
                                             SourceOfActivation::CommandLine);
         },
         R"(ActivateFamilySilently("F", "1234", "", "", "", 0))"},
        {"ActivatePackagesSilently",
         [] {
             Client().ActivatePackagesSilently(
                 {PackageActivationRequest(L"A", Version(L"2.1"), L"S1"),
                  PackageActivationRequest(L"B", Version(), L"")},
                 L"Ann", L"Lee", L"Blue", SourceOfActivation::Application);
         },
         R"(ActivatePackagesSilently([PackageActivationRequest{"A", 2.1.0.0, "S1"}, )"
         R"(PackageActivationRequest{"B", 0.0.0.0, ""}], "Ann", "Lee", "Blue", 1))"},
    };
    return operations;
}

TEST_F(LicensingStandIn, JournalsEveryOperationInItsFormat) {
    for (const Operation& operation : Operations()) {
        journal.clear();
        operation.call();
        EXPECT_EQ(journal, std::vector<std::string>{operation.line}) << operation.name;
    }
}

TEST_F(LicensingStandIn, JournalQuotesTextsInUtf8WithEscapesAndShowsAGivenResponse) {
    std::shared_ptr<WizardResponse> response = std::make_shared<WizardResponse>();
    Client().StartLicensingWizard(
        {CheckoutRequest(L"a\\b\"c", Version(L"1.2.3.4"), RequestType::Component)},
        CustomWizardInfo(WizardMode::Checkout, std::wstring(L"Gr\u00f6\u00dfe \u65e5"),
                         Version(L"65535"), WizardStartMode::Normal),
        CultureInfo{L""}, response);
    EXPECT_EQ(journal, std::vector<std::string>{
                           "StartLicensingWizard([CheckoutRequest{\"a\\\\b\\\"c\", 1.2.3.4, 0}], "
                           "CustomWizardInfo{0, \"Gr\xC3\xB6\xC3\x9F"
                           "e \xE6\x97\xA5\", "
                           "65535.0.0.0, 0}, \"\", WizardResponse{})"});
}

TEST_F(LicensingStandIn, JournalFileGetsOneLinePerOperationOnlyWhenNamed) {
    const std::string path = ::testing::TempDir() + "standin-journal.txt";
    std::remove(path.c_str());
    Client::UpdateSerialNumbers();  // no variable: no file
    std::ifstream missing(path);
    EXPECT_FALSE(missing.good());

    setenv("QM_LICENSING_JOURNAL", path.c_str(), 1);
    Client::UpdateSerialNumbers();
    LicensingEngine::TryAddToServerList(L"\u00e9");
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), "UpdateSerialNumbers()\nTryAddToServerList(\"\xC3\xA9\")\n");
    std::remove(path.c_str());
}

TEST_F(LicensingStandIn, InjectedFaultNamesTheOperationAfterItsJournalLine) {
    for (const Operation& operation : Operations()) {
        setenv("QM_LICENSING_FAIL", operation.name, 1);
        journal.clear();
        try {
            operation.call();
            ADD_FAILURE() << operation.name << " did not fail";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(std::wstring(
                          operation.name,
                          operation.name + std::char_traits<char>::length(operation.name))),
                      std::wstring::npos)
                << operation.name;
        }
        EXPECT_EQ(journal, std::vector<std::string>{operation.line}) << operation.name;
    }
}

TEST_F(LicensingStandIn, FaultOfOneOperationLeavesTheOthers) {
    setenv("QM_LICENSING_FAIL", "StartLicensingWizard", 1);
    EXPECT_NO_THROW(Client::UpdateSerialNumbers());
    EXPECT_NO_THROW(
        Client().StartLicensingWizardForProductActivation(L"P", SourceOfActivation::CommandLine));
}

TEST_F(LicensingStandIn, NoClientOnlyWhenAskedForWithOne) {
    EXPECT_NE(Client::CreateClient(CultureInfo{L"en-US"}), nullptr);
    setenv("QM_LICENSING_NO_CLIENT", "0", 1);
    EXPECT_NE(Client::CreateClient(CultureInfo{L"en-US"}), nullptr);
    setenv("QM_LICENSING_NO_CLIENT", "1", 1);
    EXPECT_EQ(Client::CreateClient(CultureInfo{L"en-US"}), nullptr);
    EXPECT_EQ(journal.size(), 3u);
}

// A variable left set would change the next test's library: every one the header documents goes.
TEST_F(LicensingStandIn, ResetEnvironmentUnsetsEveryVariable) {
    const char* const names[] = {"QM_LICENSING_JOURNAL", "QM_LICENSING_FAIL",
                                 "QM_LICENSING_FAIL_NAMES_ARGUMENTS", "QM_LICENSING_NO_CLIENT"};
    for (const char* name : names) {
        setenv(name, "1", 1);
    }
    Quellmark::LicenseManagement::StandIn::ResetEnvironment();
    for (const char* name : names) {
        EXPECT_EQ(std::getenv(name), nullptr) << name;
    }
}

TEST_F(LicensingStandIn, ServerListTakesOnlyPlainNames) {
    const struct {
        const wchar_t* name;
        bool taken;
    } cases[] = {
        {L"27000@lic1", true}, {L"lic-2.example_net:27000", true},
        {L"A", true},          {L"", false},
        {L"a,b", false},       {L"a b", false},
        {L"/s", false},        {L"lic\u00e9", false},
        {L"a\tb", false},      {L",b", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LicensingEngine::TryAddToServerList(c.name), c.taken)
            << ::testing::PrintToString(std::wstring(c.name));
    }
}

TEST_F(LicensingStandIn, VersionReadsOneToFourFieldsAndRefusesTheRest) {
    const struct {
        const wchar_t* text;
        const char* fields;  // null: refused
    } cases[] = {
        {L"", "0.0.0.0"},        {L"2", "2.0.0.0"},
        {L"2.0", "2.0.0.0"},     {L"0.0.0", "0.0.0.0"},
        {L"1.2.3.4", "1.2.3.4"}, {L"65535.0.1.007", "65535.0.1.7"},
        {L"65536", nullptr},     {L"1.2.3.4.5", nullptr},
        {L"1.", nullptr},        {L".1", nullptr},
        {L"1..2", nullptr},      {L"-1", nullptr},
        {L"+1", nullptr},        {L"1 .2", nullptr},
        {L"abc", nullptr},       {L"99999999999999999999", nullptr},
    };
    for (const auto& c : cases) {
        const std::wstring text = c.text;
        try {
            const Version version(text);
            ASSERT_NE(c.fields, nullptr) << ::testing::PrintToString(text) << " was accepted";
            EXPECT_EQ(std::to_string(version.Major) + "." + std::to_string(version.Minor) + "." +
                          std::to_string(version.Build) + "." + std::to_string(version.Revision),
                      c.fields);
        } catch (const Exception& e) {
            EXPECT_EQ(c.fields, nullptr) << ::testing::PrintToString(text) << " was refused";
            EXPECT_NE(e.Message().find(L"\"" + text + L"\""), std::wstring::npos)
                << ::testing::PrintToString(e.Message());
        }
    }
}

}  // namespace
