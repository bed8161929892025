#include "platform/CharacterTypes.h"

#include <windows.h>

namespace platform {

std::uint16_t CharacterType(wchar_t unit) {
    WORD type = 0;
    return GetStringTypeW(CT_CTYPE1, &unit, 1, &type) ? type : 0;
}

std::wstring FoldCompatibility(const std::wstring& text) {
    if (text.empty()) {
        return text;
    }
    const DWORD flags = MAP_FOLDCZONE | MAP_FOLDDIGITS;
    const int length = FoldStringW(flags, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) {
        return std::wstring();
    }
    std::wstring folded(static_cast<size_t>(length), L'\0');
    if (FoldStringW(flags, text.c_str(), static_cast<int>(text.size()), folded.data(), length) !=
        length) {
        return std::wstring();
    }
    return folded;
}

}  // namespace platform
