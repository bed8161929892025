#include "Quellmark/LicenseManagement.h"

#include "Journal.h"

namespace Quellmark::LicenseManagement {

namespace ClientInteraction {

using StandIn::Enumeration;
using StandIn::Format;
using StandIn::List;
using StandIn::Record;
using StandIn::Text;

namespace {

[[noreturn]] void RefuseVersion(const std::wstring& text) {
    throw Exception(L"\"" + text + L"\" is not a valid version.");
}

// One field: one or more decimal digits, at most 65535.
std::uint16_t ReadVersionField(const std::wstring& text, size_t begin, size_t end) {
    if (begin == end) {
        RefuseVersion(text);
    }
    std::uint32_t value = 0;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            RefuseVersion(text);
        }
        value = value * 10 + static_cast<std::uint32_t>(text[i] - L'0');
        if (value > 0xFFFF) {
            RefuseVersion(text);
        }
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

Version::Version(const std::wstring& text) {
    StandIn::ObserveVersionText(text);
    if (text.empty()) {
        return;
    }
    std::uint16_t* const fields[] = {&Major, &Minor, &Build, &Revision};
    size_t begin = 0;
    for (std::uint16_t* field : fields) {
        const size_t dot = text.find(L'.', begin);
        const size_t end = dot == std::wstring::npos ? text.size() : dot;
        *field = ReadVersionField(text, begin, end);
        if (dot == std::wstring::npos) {
            return;
        }
        begin = dot + 1;
    }
    RefuseVersion(text);  // a fifth field
}

std::shared_ptr<Client> Client::CreateClient(const CultureInfo& culture) {
    Record("CreateClient", {Format(culture)});
    if (StandIn::EnvironmentIs("QM_LICENSING_NO_CLIENT", "1")) {
        return nullptr;
    }
    return std::make_shared<Client>();
}

void Client::UpdateSerialNumbers() { Record("UpdateSerialNumbers", {}); }

CheckoutResults Client::StartLicensingWizard(const std::vector<CheckoutRequest>& requests,
                                             const CustomWizardInfo& wizardInfo,
                                             const CultureInfo& culture,
                                             std::shared_ptr<WizardResponse>& response) {
    Record("StartLicensingWizard", {List(requests), Format(wizardInfo), Format(culture),
                                    response ? "WizardResponse{}" : "null"});
    return CheckoutResults();
}

CheckoutResults Client::StartLicensingWizard(const std::vector<CheckoutRequest>& requests,
                                             SourceOfActivation source) {
    Record("StartLicensingWizard", {List(requests), Enumeration(source)});
    return CheckoutResults();
}

ActivationResult Client::StartLicensingWizardForProductActivation(const std::wstring& product,
                                                                  SourceOfActivation source) {
    Record("StartLicensingWizardForProductActivation", {Text(product), Enumeration(source)});
    return ActivationResult();
}

ActivationResult Client::ActivateFamilySilently(
    const std::wstring& family, const std::wstring& serialNumber, const std::wstring& firstName,
    const std::wstring& lastName, const std::wstring& organization, SourceOfActivation source) {
    Record("ActivateFamilySilently", {Text(family), Text(serialNumber), Text(firstName),
                                      Text(lastName), Text(organization), Enumeration(source)});
    return ActivationResult();
}

MultipleActivationResult Client::ActivatePackagesSilently(
    const std::vector<PackageActivationRequest>& packages, const std::wstring& firstName,
    const std::wstring& lastName, const std::wstring& organization, SourceOfActivation source) {
    Record("ActivatePackagesSilently", {List(packages), Text(firstName), Text(lastName),
                                        Text(organization), Enumeration(source)});
    return MultipleActivationResult{std::vector<ActivationResult>(packages.size())};
}

}  // namespace ClientInteraction

namespace EngineInterface {

namespace {

bool IsServerNameCharacter(wchar_t c) {
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
           c == L'.' || c == L'-' || c == L'_' || c == L':' || c == L'@';
}

}  // namespace

bool LicensingEngine::TryAddToServerList(const std::wstring& serverName) {
    StandIn::Record("TryAddToServerList", {StandIn::Text(serverName)});
    if (serverName.empty()) {
        return false;
    }
    for (const wchar_t c : serverName) {
        if (!IsServerNameCharacter(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace EngineInterface

}  // namespace Quellmark::LicenseManagement
