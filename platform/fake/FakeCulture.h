#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace fake {

struct CultureState {
    std::wstring currentCulture = L"en-US";
    std::wstring currentUICulture = L"en-GB";
    // As Windows: LCID 0 (neutral) and 0x0400 (user default) give the user's default culture.
    std::wstring userDefaultCulture = L"en-US";
    std::map<std::uint32_t, std::wstring> cultures = {
        {127, L""}, {1031, L"de-DE"}, {1033, L"en-US"}, {1055, L"tr-TR"}};
};

}  // namespace fake
