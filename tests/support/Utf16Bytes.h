#pragma once

// The bytes of wide text as Windows stores it (UTF-16, little-endian), for registry values.
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Each unit's low 16 bits as two bytes, low byte first, then zeros terminating units.
inline std::vector<std::uint8_t> Utf16Bytes(const std::wstring& text, size_t zeros = 1) {
    std::vector<std::uint8_t> bytes;
    for (const wchar_t unit : text + std::wstring(zeros, L'\0')) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    }
    return bytes;
}

}  // namespace testsupport
