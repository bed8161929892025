#pragma once

// The fuzz model's table of character classes read against a classification, character by
// character: under Wine against GetStringTypeW, on the host against the fake's table. A range
// written wrong would have the fuzz run expect of the program what Windows does not do; a fake
// that differs from the model would show as a fault of the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "CharacterClasses.h"

namespace model {

// The CT_CTYPE1 bits the classes are read by, as Windows defines them.
inline constexpr std::uint16_t kDigit = 0x0004;
inline constexpr std::uint16_t kSpace = 0x0008;
inline constexpr std::uint16_t kPunct = 0x0010;
inline constexpr std::uint16_t kCntrl = 0x0020;
inline constexpr std::uint16_t kAlpha = 0x0100;

// Whether the C1 flags fit the class. A letter or a digit is a word character and nothing else is;
// punctuation may carry no flag (Wine gives some full-width and mathematical symbols none).
inline bool Fits(CharacterClass type, std::uint16_t flags) {
    const bool word = (flags & (kAlpha | kDigit)) != 0;
    switch (type) {
        case CharacterClass::Letter:
            return (flags & kAlpha) != 0 && (flags & kDigit) == 0;
        case CharacterClass::Digit:
            return (flags & kDigit) != 0 && (flags & kAlpha) == 0;
        case CharacterClass::Space:
            return (flags & kSpace) != 0 && !word;
        case CharacterClass::Control:
            return (flags & kCntrl) != 0 && !word;
        case CharacterClass::Punctuation:
            return (flags & (kSpace | kCntrl)) == 0 && !word;
        case CharacterClass::Other:
            return (flags & (kAlpha | kDigit | kSpace | kCntrl | kPunct)) == 0;
    }
    return false;
}

// typeOf(unit) gives the C1 flags of one UTF-16 unit.
template <typename TypeOf>
void ExpectEveryCharacterOfTheTableOfItsClass(TypeOf typeOf) {
    std::string differing;
    int classified = 0;
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto type = ClassOf(unit);
        if (!type) {
            continue;
        }
        ++classified;
        const std::uint16_t flags = typeOf(unit);
        if (!Fits(*type, flags)) {
            char line[48];
            std::snprintf(line, sizeof line, " U+%04X (class %d, flags 0x%03X)",
                          static_cast<unsigned>(unit), static_cast<int>(*type), flags);
            differing += line;
        }
    }
    EXPECT_EQ(differing, "");
    // Latin-1 in full, which a narrowed record is read in, and the blocks beyond it.
    EXPECT_GT(classified, 256);
}

}  // namespace model
