#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commandline/SerialNumberMasking.h"
#include "platform/Licensing.h"

// Turns the command-line text into at most one licensing request and hands it to the licensing
// client library. One object serves one run.
class CommandLine {
public:
    CommandLine();

    // Reads every word, adds licence servers as it meets them, then creates the client and
    // dispatches. False when a flag name or a value could not be placed, or when the dispatch
    // found no client. Called once.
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
        // Views into the caller's text, so that a long command line is not held twice; a value is
        // narrowed to its trimmed form when read.
        std::vector<std::wstring_view> words;
        std::vector<MaskedPart> masked;  // where each word's serial number begins, if it holds one
        size_t index = 0;                // the word being read
        size_t valueOffset = 0;          // where the value being read begins in its word
        ParserState currentState = ParserState::None;
        ParserState rememberedState = ParserState::None;
        bool success = true;
        licensing::CultureInfo culture;  // for the client

        std::wstring quotedMask;  // the last word quoted with a mask

        // The word as messages quote it: its processed form, which begins at offset in the word,
        // with its serial number, if any, replaced by the mask. Valid until the next call.
        std::wstring_view Quoted(std::wstring_view processed, size_t offset);
    };

    void ReadFlag(ParseWork& work);
    void ReadValue(ParseWork& work);
    void ConvertLocale(ParseWork& work);
    // True when the list goes on with the next word.
    bool AddServer(std::wstring_view value);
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
    // how, and for whom; values that came from masked words are shown as the mask.
    void NoteRequest(const std::wstring& what, bool silently);
    std::wstring Shown(ParserState state, const std::wstring& value) const;
    bool IsFlag(std::wstring_view arg);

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
    // The fields whose last value came from a word that holds a serial number.
    std::set<ParserState> m_maskedValues;

    static const licensing::SourceOfActivation s_sourceOfActivation;
};
