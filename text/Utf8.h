#pragma once

#include <cstdint>
#include <string>

namespace text {

// One character, or a lone unit, as UTF-8, appended to out.
void AppendUtf8(std::uint32_t code, std::string& out);

// UTF-8 of wide text, UTF-16 (a pair of surrogates is one character) or UTF-32 alike; a lone
// surrogate or a unit beyond U+10FFFF becomes U+FFFD.
std::string ToUtf8(const std::wstring& text);

}  // namespace text
