#include "Journal.h"

#include "Environment.h"
#include "Quellmark/StandInJournal.h"
#include "text/Utf8.h"

namespace Quellmark::LicenseManagement::StandIn {
namespace {

JournalObserver observer = nullptr;
VersionTextObserver versionTextObserver = nullptr;

}  // namespace

void SetJournalObserver(JournalObserver newObserver) { observer = newObserver; }

void SetVersionTextObserver(VersionTextObserver newObserver) { versionTextObserver = newObserver; }

void ResetEnvironment() {
    for (const char* name : {"QM_LICENSING_JOURNAL", "QM_LICENSING_FAIL",
                             "QM_LICENSING_FAIL_NAMES_ARGUMENTS", "QM_LICENSING_NO_CLIENT"}) {
        UnsetEnvironment(name);
    }
}

void ObserveVersionText(const std::wstring& text) {
    if (versionTextObserver != nullptr) {
        versionTextObserver(text);
    }
}

std::string Text(const std::wstring& text) {
    std::string quoted = "\"";
    for (const char c : text::ToUtf8(text)) {
        if (c == '\\' || c == '"') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string Text(const std::optional<std::wstring>& text) { return text ? Text(*text) : "null"; }

std::string Number(std::int64_t value) { return std::to_string(value); }

std::string Format(const Version& version) {
    return Number(version.Major) + "." + Number(version.Minor) + "." + Number(version.Build) + "." +
           Number(version.Revision);
}

std::string Format(const CheckoutRequest& request) {
    return "CheckoutRequest{" + Text(request.Name) + ", " + Format(request.RequestedVersion) +
           ", " + Enumeration(request.Type) + "}";
}

std::string Format(const PackageActivationRequest& request) {
    return "PackageActivationRequest{" + Text(request.Name) + ", " +
           Format(request.RequestedVersion) + ", " + Text(request.SerialNumber) + "}";
}

std::string Format(const CustomWizardInfo& info) {
    return "CustomWizardInfo{" + Enumeration(info.Mode) + ", " + Text(info.Name) + ", " +
           Format(info.RequestedVersion) + ", " + Enumeration(info.StartMode) + "}";
}

std::string Format(const CultureInfo& culture) { return Text(culture.Name); }

bool EnvironmentIs(const char* name, const std::string& value) {
    const std::optional<std::string> actual = ReadEnvironment(name);
    return actual && *actual == value;
}

void Record(const std::string& operation, const std::vector<std::string>& arguments) {
    std::string line = operation + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        line += (i == 0 ? "" : ", ") + arguments[i];
    }
    line += ")";
    if (observer != nullptr) {
        observer(line);
    }
    const std::optional<std::string> journal = ReadEnvironment("QM_LICENSING_JOURNAL");
    if (journal && !journal->empty()) {
        AppendToFile(*journal, line + "\n");
    }
    if (EnvironmentIs("QM_LICENSING_FAIL", operation)) {
        // A library may name what it was given in its message: a serial number, for one.
        const std::wstring call = EnvironmentIs("QM_LICENSING_FAIL_NAMES_ARGUMENTS", "1")
                                      ? L": " + text::FromUtf8(line)
                                      : L"";
        throw Exception(L"The licensing library failed in " +
                        std::wstring(operation.begin(), operation.end()) +
                        L" (injected by QM_LICENSING_FAIL)" + call + L".");
    }
}

}  // namespace Quellmark::LicenseManagement::StandIn
