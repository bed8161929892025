#pragma once

#include <cstdint>
#include <string>

namespace text {

// One character, or a lone unit, as UTF-8, appended to out.
void AppendUtf8(std::uint32_t code, std::string& out);

// UTF-8 of wide text, UTF-16 (a pair of surrogates is one character) or UTF-32 alike; a lone
// surrogate or a unit beyond U+10FFFF becomes U+FFFD.
std::string ToUtf8(const std::wstring& text);

// Wide text of UTF-8, each sequence read as its lead byte says and nothing checked, so that
// AppendUtf8's form of any unit, a lone surrogate too, gives that unit back. So an overlong form
// gives its value; a byte from 0x80 to 0xBF leads two bytes, one from 0xF8 to 0xFF four; a
// sequence cut short by the end of the text gives the bits it has. Where wchar_t has 16 bits
// (Windows) a code beyond U+FFFF becomes a pair of surrogates, and one beyond U+10FFFF U+FFFD.
std::wstring FromUtf8(const std::string& text);

}  // namespace text
