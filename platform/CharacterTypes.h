#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The CT_CTYPE1 bits of GetStringTypeW that the system reads.
inline constexpr std::uint16_t kC1Digit = 0x0004;
inline constexpr std::uint16_t kC1Space = 0x0008;
inline constexpr std::uint16_t kC1Punct = 0x0010;
inline constexpr std::uint16_t kC1Cntrl = 0x0020;
inline constexpr std::uint16_t kC1Alpha = 0x0100;

// The CT_CTYPE1 type of one UTF-16 unit (GetStringTypeW), as Windows classifies it: each half
// of a surrogate pair on its own.
std::uint16_t CharacterType(wchar_t unit);

// The text with its compatibility forms folded (FoldStringW with MAP_FOLDCZONE and
// MAP_FOLDDIGITS): full-width letters and digits become their ASCII forms, every decimal digit
// becomes 0 to 9. A unit may fold to more than one. Empty when the system refuses the text.
std::wstring FoldCompatibility(const std::wstring& text);

}  // namespace platform
