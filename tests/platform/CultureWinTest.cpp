// Lower-casing by invariant rules, whatever the thread's culture.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <iterator>
#include <string>

#include "CultureCases.h"
#include "platform/Culture.h"

namespace {

struct Mapping {
    std::uint32_t character;
    std::uint32_t lower;
};
// The table the host fake lower-cases by.
const Mapping kFakesTable[] = {
#include "platform/fake/InvariantLowerCase.inc"
};

// A character as UTF-16: one unit, or a pair of surrogates beyond the first plane.
std::wstring Utf16(std::uint32_t character) {
    if (character < 0x10000) {
        return std::wstring(1, static_cast<wchar_t>(character));
    }
    return {static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10)),
            static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF))};
}

TEST(CultureWinTest, ToLowerInvariantIgnoresTheTurkishCulture) {
    const LCID previous = GetThreadLocale();
    ASSERT_TRUE(SetThreadLocale(MAKELCID(0x041F, SORT_DEFAULT)));  // tr-TR
    const std::wstring family = platform::ToLowerInvariant(L"FAMILY");
    const std::wstring umlauts = platform::ToLowerInvariant(L"\u00C4\u00D6\u00DC-Id");
    SetThreadLocale(previous);
    EXPECT_EQ(family, L"family");
    EXPECT_EQ(umlauts, L"\u00E4\u00F6\u00FC-id");
    EXPECT_EQ(platform::ToLowerInvariant(L""), L"");
}

TEST(CultureWinTest, CultureNamesFromLcidsOfTheSharedTable) {
    wchar_t userDefault[LOCALE_NAME_MAX_LENGTH] = {};
    ASSERT_GT(GetUserDefaultLocaleName(userDefault, LOCALE_NAME_MAX_LENGTH), 0);
    culturecases::ExpectCultureNamesFromLcids(userDefault);
}

TEST(CultureWinTest, LowerCaseByInvariantRulesOfTheSharedTable) {
    const LCID previous = GetThreadLocale();
    ASSERT_TRUE(SetThreadLocale(MAKELCID(0x041F, SORT_DEFAULT)));  // tr-TR
    culturecases::ExpectInvariantLowerCase();
    SetThreadLocale(previous);
}

}  // namespace

// Every character of Unicode, lower-cased in one call, against the fake's table: what the table
// names changes as it says, everything else stays. Lone surrogates stand between blanks, so that
// no two of them make a pair.
TEST(CultureWinTest, EveryCharacterLowerCasesAsTheFakesTableSays) {
    std::wstring text;
    std::wstring expected;
    const Mapping* mapping = std::begin(kFakesTable);
    for (std::uint32_t character = 0; character <= 0x10FFFF; ++character) {
        const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
        std::uint32_t lower = character;
        if (mapping != std::end(kFakesTable) && mapping->character == character) {
            lower = mapping->lower;
            ++mapping;
        }
        text += Utf16(character) + (surrogate ? L" " : L"");
        expected += Utf16(lower) + (surrogate ? L" " : L"");
    }
    ASSERT_EQ(mapping, std::end(kFakesTable)) << "the table is not in order";
    const LCID previous = GetThreadLocale();
    ASSERT_TRUE(SetThreadLocale(MAKELCID(0x041F, SORT_DEFAULT)));  // tr-TR
    const std::wstring lower = platform::ToLowerInvariant(text);
    SetThreadLocale(previous);
    ASSERT_EQ(lower.size(), expected.size());
    int differences = 0;
    for (size_t i = 0; i < lower.size() && differences < 20; ++i) {
        if (lower[i] != expected[i]) {
            ADD_FAILURE() << "unit " << i << ": U+" << std::hex << static_cast<unsigned>(text[i])
                          << " became U+" << static_cast<unsigned>(lower[i])
                          << ", the table says U+" << static_cast<unsigned>(expected[i]);
            ++differences;
        }
    }
}
