// Lower-casing by invariant rules, whatever the thread's culture.
#include <gtest/gtest.h>
#include <windows.h>

#include "CultureCases.h"
#include "platform/Culture.h"

namespace {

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
