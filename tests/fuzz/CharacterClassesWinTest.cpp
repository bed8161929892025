// The fuzz model's table of character classes against GetStringTypeW.
#include <windows.h>

#include <gtest/gtest.h>

#include "CharacterClassCheck.h"

namespace {

TEST(CharacterClassesWinTest, EveryCharacterOfTheTableIsOfItsClassForWindows) {
    model::ExpectEveryCharacterOfTheTableOfItsClass([](std::uint32_t unit) {
        const WCHAR character = static_cast<WCHAR>(unit);
        WORD flags = 0;
        EXPECT_TRUE(GetStringTypeW(CT_CTYPE1, &character, 1, &flags));
        return static_cast<std::uint16_t>(flags);
    });
}

}  // namespace
