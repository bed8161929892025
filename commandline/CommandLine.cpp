#include "CommandLine.h"

#include <optional>

#include "CommandLineWords.h"
#include "FormatText.h"
#include "log/DebugChannel.h"
#include "log/QmLmCommonHelpers.h"
#include "log/RunSummary.h"
#include "platform/CodePage.h"
#include "platform/Culture.h"

namespace {

const wchar_t kUnrecognizedFlag[] = L"ERROR: \"{0}\" is not a recognized command line flag.";
const wchar_t kInvalidArgument[] = L"ERROR: \"{0}\" is not a valid command line flag or argument.";
const wchar_t kInvalidLocale[] =
    L"ERROR: Failed to create a locale from the argument passed ({0}) in the command line.";
const wchar_t kInvalidExitCodes[] =
    L"ERROR: \"{0}\" is not a valid argument for the exitcodes flag.";
const wchar_t kDetailedExitCodes[] = L"detailed";
const wchar_t kNullClient[] = L"ERROR: The client object is null";
const wchar_t kServerAdded[] = L"Adding server: {0}";
const wchar_t kServerRefused[] = L"Invalid server name: {0}";
const wchar_t kActivatingFamily[] = L"Activating a family.";
const wchar_t kActivatingComponent[] = L"Activating a component.";
const wchar_t kActivatingFeature[] = L"Activating a feature.";

std::wstring Quote(const std::wstring& text) { return L"\"" + text + L"\""; }

const wchar_t* RequestTypeWord(licensing::RequestType type) {
    switch (type) {
        case licensing::RequestType::Component:
            return L"component";
        case licensing::RequestType::FeaturePackage:
            return L"package";
        case licensing::RequestType::Family:
            return L"family";
    }
    return L"item";
}

// A decimal 32-bit signed integer: an optional sign, then digits only.
std::optional<std::int32_t> ReadInt32(const std::wstring& text) {
    const bool negative = !text.empty() && text[0] == L'-';
    const size_t first = !text.empty() && (text[0] == L'-' || text[0] == L'+') ? 1 : 0;
    if (first == text.size()) {
        return std::nullopt;
    }
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (size_t i = first; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            return std::nullopt;
        }
        value = value * 10 + (text[i] - L'0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

const licensing::SourceOfActivation CommandLine::s_sourceOfActivation =
    licensing::SourceOfActivation::CommandLine;

CommandLine::CommandLine()
    : m_silentmode(false), m_reboot(false), m_activateAll(false), m_detailedExitCodes(false) {
    m_valueWords.fill(kNoWord);
}

bool CommandLine::IsReboot() { return m_reboot; }

bool CommandLine::IsDetailedExitCodes() const { return m_detailedExitCodes; }

bool CommandLine::Parse(const wchar_t* cmdLine) { return Parse(CommandLineWords(cmdLine)); }

bool CommandLine::Parse(const CommandLineWords& words) {
    ParseWork work(words);
    m_words = &words;
    work.culture.Name = platform::CurrentCultureName();
    for (; work.index < words.Count(); ++work.index) {
        if (work.currentState == ParserState::None && words.IsFlag(work.index)) {
            ReadFlag(work);
        } else {
            ReadValue(work);
        }
    }
    m_client = licensing::Client::CreateClient(work.culture);
    if (!HandleActivation()) {
        work.success = false;
    }
    m_words = nullptr;
    return work.success;
}

void CommandLine::ReadFlag(ParseWork& work) {
    // Invariant lower-casing, so that a flag means the same under every culture.
    const std::wstring word =
        platform::ToLowerInvariant(std::wstring(work.words.Text(work.index).substr(1)));
    ParserState& state = work.currentState;
    if (word == L"s") {
        m_silentmode = true;
    } else if (word == L"locale") {
        state = ParserState::Locale;
    } else if (word == L"activate") {
        state = ParserState::ActivationFeatureName;
    } else if (word == L"component") {
        state = ParserState::ActivationComponentName;
    } else if (word == L"family") {
        state = ParserState::ActivationFamily;
    } else if (word == L"all") {
        const size_t next = work.index + 1;
        if (next == work.words.Count() || work.words.IsFlag(next)) {
            m_activateAll = true;
        } else {
            state = ParserState::ActivateAll;
        }
    } else if (word == kSerialNumberFlagName) {
        state = ParserState::ActivationSerialNumber;
    } else if (word == L"firstname") {
        state = ParserState::FirstName;
    } else if (word == L"lastname") {
        state = ParserState::LastName;
    } else if (word == L"organizationname") {
        state = ParserState::OrganizationName;
    } else if (word == L"addservers") {
        state = ParserState::AddServers;
    } else if (word == L"reboot") {
        state = ParserState::Reboot;
    } else if (word == L"exitcodes") {
        state = ParserState::ExitCodes;
    } else {
        LogError(FormatText(kUnrecognizedFlag, work.words.Shown(work.index, word, 1)));
        work.success = false;
    }
}

void CommandLine::ReadValue(ParseWork& work) {
    const std::wstring_view value = work.words.Value(work.index);
    if (work.currentState == ParserState::None) {
        if (work.rememberedState == ParserState::ActivationFeatureName) {
            work.currentState = ParserState::ActivationFeatureVersion;
        } else if (work.rememberedState == ParserState::ActivationComponentName) {
            work.currentState = ParserState::ActivationComponentVersion;
        }
    }
    const ParserState state = work.currentState;
    const ParserState remembered = work.rememberedState;
    work.currentState = ParserState::None;
    work.rememberedState = ParserState::None;
    m_valueWords[static_cast<size_t>(state)] = work.index;
    switch (state) {
        case ParserState::Locale:
            m_locale = value;
            ConvertLocale(work);
            break;
        case ParserState::ActivationFeatureName:
            m_activateFeatureName = value;
            work.rememberedState = ParserState::ActivationFeatureName;
            break;
        case ParserState::ActivationFeatureVersion:
            m_activateFeatureVersion = value;
            break;
        case ParserState::ActivationFamily:
            m_activateFamily = value;
            break;
        case ParserState::ActivationComponentName:
            m_activateComponentName = value;
            work.rememberedState = ParserState::ActivationComponentName;
            break;
        case ParserState::ActivationComponentVersion:
            m_activateComponentVersion = value;
            break;
        case ParserState::ActivationSerialNumber:
            m_activationSerialNumber = value;
            break;
        case ParserState::ActivateAll:
            m_product = value;
            break;
        case ParserState::FirstName:
            m_firstName = value;
            break;
        case ParserState::LastName:
            m_lastName = value;
            break;
        case ParserState::OrganizationName:
            m_organizationName = value;
            break;
        case ParserState::AddServers:
            if (AddServer(work)) {
                work.currentState = ParserState::AddServers;
                work.rememberedState = remembered;
            }
            break;
        case ParserState::Reboot:
            m_reboot = platform::ToLowerInvariant(std::wstring(value)) == L"true" || value == L"1";
            break;
        case ParserState::ExitCodes:
            // A value it does not know leaves the classic codes, which every script relies on.
            m_detailedExitCodes =
                platform::ToLowerInvariant(std::wstring(value)) == kDetailedExitCodes;
            if (!m_detailedExitCodes) {
                LogError(FormatText(kInvalidExitCodes, work.words.ShownValue(work.index)));
                work.success = false;
            }
            break;
        case ParserState::None:
            LogError(FormatText(kInvalidArgument, work.words.ShownValue(work.index)));
            work.success = false;
            break;
    }
}

void CommandLine::ConvertLocale(ParseWork& work) {
    const std::optional<std::int32_t> lcid = ReadInt32(m_locale);
    std::wstring name;
    // A negative identifier has no culture.
    if (lcid && *lcid >= 0 &&
        platform::CultureNameFromLcid(static_cast<std::uint32_t>(*lcid), name)) {
        work.culture = licensing::CultureInfo{name};
    } else {
        LogError(FormatText(kInvalidLocale, work.words.ShownValue(work.index)));
    }
}

bool CommandLine::AddServer(const ParseWork& work) {
    const std::wstring_view value = work.words.Value(work.index);
    // A comma at the end continues the list: the next word is the next server, whatever it is.
    const bool listGoesOn = !value.empty() && value.back() == L',';
    m_serverName = listGoesOn ? value.substr(0, value.size() - 1) : value;
    const bool taken = licensing::LicensingEngine::TryAddToServerList(m_serverName);
    DebugChannel::WriteLine(
        FormatText(taken ? kServerAdded : kServerRefused,
                   work.words.Shown(work.index, m_serverName, work.words.ValueOffset(work.index))));
    return listGoesOn;
}

bool CommandLine::HasClient() {
    if (!m_client) {
        LogError(kNullClient);
        return false;
    }
    return true;
}

bool CommandLine::HandleActivation() {
    licensing::Client::UpdateSerialNumbers();
    if (m_activateAll) {
        if (!HasClient()) {
            return false;
        }
        NoteRequest(L"everything", false);
        std::shared_ptr<licensing::WizardResponse> response;
        m_client->StartLicensingWizard(
            std::vector<licensing::CheckoutRequest>(),
            licensing::CustomWizardInfo(licensing::WizardMode::ActivateAll, std::nullopt,
                                        licensing::Version(),
                                        licensing::WizardStartMode::ActivationPage),
            licensing::CultureInfo{platform::CurrentUICultureName()}, response);
    } else if (!m_product.empty()) {
        if (!HasClient()) {
            return false;
        }
        NoteRequest(L"the product " + Quote(Shown(ParserState::ActivateAll)), false);
        m_client->StartLicensingWizardForProductActivation(m_product, s_sourceOfActivation);
    } else if (!m_activateFamily.empty()) {
        DebugChannel::WriteLine(kActivatingFamily);
        if (!m_silentmode || m_activationSerialNumber.empty()) {
            return StartLicensingWizardForFamilyActivation();
        }
        if (!HasClient()) {
            return false;
        }
        NoteRequest(L"the family " + Quote(Shown(ParserState::ActivationFamily)), true);
        m_client->ActivateFamilySilently(m_activateFamily, m_activationSerialNumber, m_firstName,
                                         m_lastName, m_organizationName, s_sourceOfActivation);
    } else if (!m_activateComponentName.empty()) {
        DebugChannel::WriteLine(kActivatingComponent);
        return StartLicensingWizardForComponentActivation();
    } else if (!m_activateFeatureName.empty()) {
        DebugChannel::WriteLine(kActivatingFeature);
        if (!m_silentmode || m_activationSerialNumber.empty()) {
            return StartLicensingWizardForPackageActivation();
        }
        if (!HasClient()) {
            return false;
        }
        NoteRequest(L"the package " + Quote(Shown(ParserState::ActivationFeatureName)) +
                        L" version " + Quote(Shown(ParserState::ActivationFeatureVersion)),
                    true);
        const std::vector<licensing::PackageActivationRequest> packages = {
            licensing::PackageActivationRequest(m_activateFeatureName,
                                                licensing::Version(m_activateFeatureVersion),
                                                m_activationSerialNumber)};
        m_client->ActivatePackagesSilently(packages, m_firstName, m_lastName, m_organizationName,
                                           s_sourceOfActivation);
    }
    return true;
}

bool CommandLine::StartLicensingWizardForPackageActivation() {
    return StartLicensingWizard(Shown(ParserState::ActivationFeatureName),
                                Shown(ParserState::ActivationFeatureVersion), m_activateFeatureName,
                                m_activateFeatureVersion, licensing::RequestType::FeaturePackage);
}

bool CommandLine::StartLicensingWizardForFamilyActivation() {
    // A family is always requested with this version.
    return StartLicensingWizard(Shown(ParserState::ActivationFamily), L"0.0.0", m_activateFamily,
                                L"0.0.0", licensing::RequestType::Family);
}

bool CommandLine::StartLicensingWizardForComponentActivation() {
    return StartLicensingWizard(
        Shown(ParserState::ActivationComponentName), Shown(ParserState::ActivationComponentVersion),
        m_activateComponentName, m_activateComponentVersion, licensing::RequestType::Component);
}

bool CommandLine::StartLicensingWizard(const std::wstring& shownName,
                                       const std::wstring& shownVersion,
                                       const std::wstring& requestName,
                                       const std::wstring& requestVersionString,
                                       licensing::RequestType requestType) {
    if (!HasClient()) {
        return false;
    }
    NoteRequest(std::wstring(L"the ") + RequestTypeWord(requestType) + L" " + Quote(shownName) +
                    L" version " + Quote(shownVersion),
                false);
    const std::vector<licensing::CheckoutRequest> requests = {licensing::CheckoutRequest(
        requestName, licensing::Version(requestVersionString), requestType)};
    m_client->StartLicensingWizard(requests, s_sourceOfActivation);
    return true;
}

void CommandLine::LogError(const std::wstring& errorMessage) {
    CQmLmCommonHelpers::LogMessage(platform::NarrowByCodePage(errorMessage.c_str()));
    DebugChannel::WriteLine(errorMessage);
    RunSummary::NoteErrorLine(errorMessage);
}

std::wstring CommandLine::Shown(ParserState state) const {
    const size_t word = m_valueWords[static_cast<size_t>(state)];
    return word == kNoWord ? std::wstring() : m_words->ShownValue(word);
}

void CommandLine::NoteRequest(const std::wstring& what, bool silently) {
    std::wstring words = what + (silently ? L", silently" : L", with the wizard");
    // Only a silent activation hands the user's name and organisation to the library.
    if (silently) {
        const std::wstring first = Shown(ParserState::FirstName);
        const std::wstring last = Shown(ParserState::LastName);
        const std::wstring name =
            first.empty() || last.empty() ? first + last : first + L" " + last;
        if (!name.empty()) {
            words += L"; user " + Quote(name);
        }
        if (!m_organizationName.empty()) {
            words += L"; organisation " + Quote(Shown(ParserState::OrganizationName));
        }
    }
    RunSummary::NoteRequest(std::move(words), m_silentmode && !silently);
}
