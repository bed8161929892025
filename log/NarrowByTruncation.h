#pragma once

#include <cstdint>
#include <string>

// The arguments record is byte-oriented on purpose: each UTF-16 unit keeps its low 8 bits, with
// no code page involved, so no text can make the record fail.
inline std::string NarrowByTruncation(const std::wstring& text) {
    std::string narrow(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        narrow[i] = static_cast<char>(static_cast<std::uint32_t>(text[i]) & 0xFF);
    }
    return narrow;
}
