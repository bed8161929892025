// The fake's classification and folding against the shared table.
#include <gtest/gtest.h>

#include "CharacterTypeCases.h"

namespace {

TEST(CharacterTypesHostTest, ClassifiesAsWindowsDoes) { charactercases::ExpectCharacterTypes(); }

TEST(CharacterTypesHostTest, FoldsAsWindowsDoes) { charactercases::ExpectCompatibilityFolds(); }

// The host holds a character beyond the first plane in one wchar_t; Windows classifies its two
// surrogates, which are no letter.
TEST(CharacterTypesHostTest, ACharacterBeyondTheFirstPlaneIsClassifiedAsItsSurrogates) {
    EXPECT_EQ(platform::CharacterType(static_cast<wchar_t>(0x10400)),
              platform::CharacterType(static_cast<wchar_t>(0xD801)));
}

}  // namespace
