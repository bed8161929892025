#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Cultures are named by their locale names ("de-DE"; the invariant culture is "").
std::wstring CurrentCultureName();
std::wstring CurrentUICultureName();

// The culture for a numeric locale identifier (LCIDToLocaleName on Windows). False when the
// platform has none.
bool CultureNameFromLcid(std::uint32_t lcid, std::wstring& name);

// Lower-cases by invariant rules, the same under every culture.
std::wstring ToLowerInvariant(const std::wstring& text);

}  // namespace platform
