#include "platform/Culture.h"

#include <windows.h>

namespace platform {

bool CultureNameFromLcid(std::uint32_t lcid, std::wstring& name) {
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
    if (LCIDToLocaleName(lcid, buffer, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return false;
    }
    name = buffer;
    return true;
}

std::wstring CurrentCultureName() {
    std::wstring name;
    CultureNameFromLcid(GetThreadLocale(), name);
    return name;
}

std::wstring CurrentUICultureName() {
    std::wstring name;
    CultureNameFromLcid(MAKELCID(GetThreadUILanguage(), SORT_DEFAULT), name);
    return name;
}

std::wstring ToLowerInvariant(const std::wstring& text) {
    if (text.empty()) {
        return text;
    }
    const int length = static_cast<int>(text.size());
    std::wstring lower(text.size(), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_LOWERCASE, text.data(), length, lower.data(), length,
                  nullptr, nullptr, 0);
    return lower;
}

}  // namespace platform
