#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "CommandLineWords.h"
#include "platform/Licensing.h"

// Turns the command-line text into at most one licensing request and hands it to the licensing
// client library. One object serves one run.
class CommandLine {
public:
    CommandLine();

    // Reads every word, adds licence servers as it meets them, then creates the client and
    // dispatches. False when a flag name or a value could not be placed, or when the dispatch
    // found no client. Called once.
    bool Parse(const CommandLineWords& words);
    // The same for the text, read into words first.
    bool Parse(const wchar_t* cmdLine);
    bool IsReboot();
    // Whether the last value of "exitcodes" asked for the exit code to follow the run's event.
    bool IsDetailedExitCodes() const;

private:
    // What the next value word supplies.
    enum class ParserState : std::int32_t {
        None = 0,
        Locale = 1,
        ActivationFeatureName = 2,
        ActivationFeatureVersion = 3,
        ActivationFamily = 4,
        ActivationComponentName = 5,
        ActivationComponentVersion = 6,
        ActivationSerialNumber = 7,
        ActivateAll = 8,
        FirstName = 9,
        LastName = 10,
        OrganizationName = 11,
        AddServers = 12,
        Reboot = 13,
        ExitCodes = 14,
    };

    // The working state of one Parse call; it ends with the call.
    struct ParseWork {
        explicit ParseWork(const CommandLineWords& read) : words(read) {}
        const CommandLineWords& words;
        size_t index = 0;  // the word being read
        ParserState currentState = ParserState::None;
        ParserState rememberedState = ParserState::None;
        bool success = true;
        licensing::CultureInfo culture;  // for the client
    };

    void ReadFlag(ParseWork& work);
    void ReadValue(ParseWork& work);
    void ConvertLocale(ParseWork& work);
    // True when the list goes on with the next word.
    bool AddServer(const ParseWork& work);
    // False, with the error reported, when there is no client to call.
    bool HasClient();

    // The dispatch and the wizard starts are false when the client they needed was missing, which
    // they have reported: the run did not do what was asked, so Parse reports an error.
    bool HandleActivation();
    bool StartLicensingWizardForPackageActivation();
    bool StartLicensingWizardForFamilyActivation();
    bool StartLicensingWizardForComponentActivation();
    bool StartLicensingWizard(const std::wstring& shownName, const std::wstring& shownVersion,
                              const std::wstring& requestName,
                              const std::wstring& requestVersionString,
                              licensing::RequestType requestType);
    void LogError(const std::wstring& errorMessage);
    // Notes the request about to be handed to the library, in words for the run's event: what,
    // how, and for whom; each value shown as its word shows it.
    void NoteRequest(const std::wstring& what, bool silently);
    // The field's value as its word shows it; empty when no word gave it. Only during Parse.
    std::wstring Shown(ParserState state) const;

    bool m_silentmode;
    bool m_reboot;
    bool m_activateAll;
    bool m_detailedExitCodes;
    std::wstring m_locale;
    std::wstring m_activateFeatureName;
    std::wstring m_activateFeatureVersion;
    std::wstring m_activateFamily;
    std::wstring m_activateComponentName;
    std::wstring m_activateComponentVersion;
    std::wstring m_activationSerialNumber;
    std::wstring m_serverName;
    std::wstring m_product;
    std::wstring m_firstName;
    std::wstring m_lastName;
    std::wstring m_organizationName;
    std::shared_ptr<licensing::Client> m_client;
    // During Parse: the words, and for each field the word that gave its last value.
    static constexpr size_t kNoWord = SIZE_MAX;
    const CommandLineWords* m_words = nullptr;
    std::array<size_t, static_cast<size_t>(ParserState::ExitCodes) + 1> m_valueWords;

    static const licensing::SourceOfActivation s_sourceOfActivation;
};
