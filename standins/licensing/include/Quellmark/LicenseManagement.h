#pragma once

// Stand-in for the maker's licensing client library. It shows nothing and activates nothing: each
// operation journals its call (StandInJournal.h) and returns at once. Failures are raised as the
// system's Exception, as the real library does.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Exception.h"

namespace Quellmark::LicenseManagement {

namespace ClientInteraction {

enum class RequestType : std::int32_t { Component = 0, FeaturePackage = 1, Family = 2 };
enum class WizardMode : std::int32_t { Checkout = 0, Activation = 1, ActivateAll = 2 };
enum class WizardStartMode : std::int32_t { Normal = 0, Minimized = 1, ActivationPage = 2 };
enum class SourceOfActivation : std::int32_t { CommandLine = 0, Application = 1 };

struct CultureInfo {
    std::wstring Name;  // locale name; "" is the invariant culture
};

// A four-part version. Made from "" (all zero) or 1 to 4 dot-separated decimal numbers, each
// 0..65535; any other text throws Exception.
class Version {
public:
    Version() = default;
    explicit Version(const std::wstring& text);

    std::uint16_t Major = 0;
    std::uint16_t Minor = 0;
    std::uint16_t Build = 0;
    std::uint16_t Revision = 0;
};

struct CheckoutRequest {
    CheckoutRequest(std::wstring name, Version version, RequestType type)
        : Name(std::move(name)), RequestedVersion(version), Type(type) {}
    std::wstring Name;
    Version RequestedVersion;
    RequestType Type;
};

struct PackageActivationRequest {
    PackageActivationRequest(std::wstring name, Version version, std::wstring serialNumber)
        : Name(std::move(name)), RequestedVersion(version), SerialNumber(std::move(serialNumber)) {}
    std::wstring Name;
    Version RequestedVersion;
    std::wstring SerialNumber;
};

struct CustomWizardInfo {
    CustomWizardInfo(WizardMode mode, std::optional<std::wstring> name, Version version,
                     WizardStartMode startMode)
        : Mode(mode), Name(std::move(name)), RequestedVersion(version), StartMode(startMode) {}
    WizardMode Mode;
    std::optional<std::wstring> Name;  // absent is not the same as empty
    Version RequestedVersion;
    WizardStartMode StartMode;
};

struct WizardResponse {};
struct CheckoutResults {
    bool Completed = true;
};
struct ActivationResult {
    bool Activated = true;
};
struct MultipleActivationResult {
    std::vector<ActivationResult> Results;
};

class Client {
public:
    // May yield no client (an empty handle).
    static std::shared_ptr<Client> CreateClient(const CultureInfo& culture);
    static void UpdateSerialNumbers();

    CheckoutResults StartLicensingWizard(const std::vector<CheckoutRequest>& requests,
                                         const CustomWizardInfo& wizardInfo,
                                         const CultureInfo& culture,
                                         std::shared_ptr<WizardResponse>& response);
    CheckoutResults StartLicensingWizard(const std::vector<CheckoutRequest>& requests,
                                         SourceOfActivation source);
    ActivationResult StartLicensingWizardForProductActivation(const std::wstring& product,
                                                              SourceOfActivation source);
    ActivationResult ActivateFamilySilently(
        const std::wstring& family, const std::wstring& serialNumber, const std::wstring& firstName,
        const std::wstring& lastName, const std::wstring& organization, SourceOfActivation source);
    MultipleActivationResult ActivatePackagesSilently(
        const std::vector<PackageActivationRequest>& packages, const std::wstring& firstName,
        const std::wstring& lastName, const std::wstring& organization, SourceOfActivation source);
};

}  // namespace ClientInteraction

namespace EngineInterface {

class LicensingEngine {
public:
    // Takes a non-empty name of ASCII letters, digits and ".-_:@"; refuses every other.
    static bool TryAddToServerList(const std::wstring& serverName);
};

}  // namespace EngineInterface

}  // namespace Quellmark::LicenseManagement
