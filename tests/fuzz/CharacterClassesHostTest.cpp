// The fuzz model's table of character classes against the host fake's, which the program's
// classification asks on the host: where they differed, the fuzz run would report the fake.
#include <gtest/gtest.h>

#include "CharacterClassCheck.h"
#include "platform/CharacterTypes.h"

namespace {

TEST(CharacterClassesHostTest, EveryCharacterOfTheTableIsOfItsClassForTheFake) {
    model::ExpectEveryCharacterOfTheTableOfItsClass(
        [](std::uint32_t unit) { return platform::CharacterType(static_cast<wchar_t>(unit)); });
}

}  // namespace
