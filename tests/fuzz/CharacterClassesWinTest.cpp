// The fuzz model's table of character classes against GetStringTypeW, character by character: a
// range written wrong would have the fuzz run expect of the program what Windows does not do.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "CharacterClasses.h"

namespace {

using model::CharacterClass;

// Whether the C1 flags fit the class. A letter or a digit is a word character and nothing else is;
// punctuation may carry no flag (Wine gives some full-width and mathematical symbols none).
bool Fits(CharacterClass type, WORD flags) {
    const bool word = (flags & (C1_ALPHA | C1_DIGIT)) != 0;
    switch (type) {
        case CharacterClass::Letter:
            return (flags & C1_ALPHA) != 0 && (flags & C1_DIGIT) == 0;
        case CharacterClass::Digit:
            return (flags & C1_DIGIT) != 0 && (flags & C1_ALPHA) == 0;
        case CharacterClass::Space:
            return (flags & C1_SPACE) != 0 && !word;
        case CharacterClass::Control:
            return (flags & C1_CNTRL) != 0 && !word;
        case CharacterClass::Punctuation:
            return (flags & (C1_SPACE | C1_CNTRL)) == 0 && !word;
        case CharacterClass::Other:
            return (flags & (C1_ALPHA | C1_DIGIT | C1_SPACE | C1_CNTRL | C1_PUNCT)) == 0;
    }
    return false;
}

TEST(CharacterClassesWinTest, EveryCharacterOfTheTableIsOfItsClassForWindows) {
    std::string differing;
    int classified = 0;
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const auto type = model::ClassOf(unit);
        if (!type) {
            continue;
        }
        ++classified;
        const WCHAR character = static_cast<WCHAR>(unit);
        WORD flags = 0;
        ASSERT_TRUE(GetStringTypeW(CT_CTYPE1, &character, 1, &flags));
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

}  // namespace
