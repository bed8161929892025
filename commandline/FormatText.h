#pragma once

#include <string>
#include <string_view>

// The texts that the program writes hold the placeholder {0} for the one value they name.
inline std::wstring FormatText(const wchar_t* format, std::wstring_view value) {
    std::wstring text = format;
    text.replace(text.find(L"{0}"), 3, value);
    return text;
}
