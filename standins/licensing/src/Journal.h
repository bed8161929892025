#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Quellmark/LicenseManagement.h"

// Writing of the stand-in's journal lines and its fault injection (see StandInJournal.h).
namespace Quellmark::LicenseManagement::StandIn {

using namespace ClientInteraction;

// The argument forms of a journal line.
std::string Text(const std::wstring& text);
std::string Text(const std::optional<std::wstring>& text);
std::string Number(std::int64_t value);
template <typename Enum>
std::string Enumeration(Enum value) {
    return Number(static_cast<std::int64_t>(value));
}
std::string Format(const Version& version);
std::string Format(const CheckoutRequest& request);
std::string Format(const PackageActivationRequest& request);
std::string Format(const CustomWizardInfo& info);
std::string Format(const CultureInfo& culture);
template <typename Element>
std::string List(const std::vector<Element>& elements) {
    std::string list = "[";
    for (size_t i = 0; i < elements.size(); ++i) {
        list += (i == 0 ? "" : ", ") + Format(elements[i]);
    }
    return list + "]";
}

// Journals "operation(arguments...)", then raises the injected fault when QM_LICENSING_FAIL names
// the operation, so that a journal also shows the call that failed.
void Record(const std::string& operation, const std::vector<std::string>& arguments);

// Hands a version's text to the observer that SetVersionTextObserver installed.
void ObserveVersionText(const std::wstring& text);

// Whether the environment variable is set to exactly this value.
bool EnvironmentIs(const char* name, const std::string& value);

}  // namespace Quellmark::LicenseManagement::StandIn
