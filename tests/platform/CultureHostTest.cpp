// The fake's cultures against the table that the real adapter passes too.
#include "CultureCases.h"
#include "platform/fake/FakePlatform.h"

namespace {

TEST(CultureHostTest, CultureNamesFromLcidsAsWindowsGivesThem) {
    fake::Reset();
    fake::Get().userDefaultCulture = L"fr-CA";  // unlike every other culture of the table
    culturecases::ExpectCultureNamesFromLcids(L"fr-CA");
}

TEST(CultureHostTest, LowerCaseByInvariantRules) { culturecases::ExpectInvariantLowerCase(); }

// A host text taken from UTF-16 holds a character beyond the first plane as two surrogate units,
// which Windows lower-cases as the one character; a surrogate without its partner stays.
TEST(CultureHostTest, SurrogatePairsLowerCaseAsTheirCharacter) {
    const std::wstring deseretCapital = {wchar_t(0xD801), wchar_t(0xDC00)};  // U+10400
    const std::wstring deseretSmall = {wchar_t(0xD801), wchar_t(0xDC28)};    // U+10428
    EXPECT_EQ(platform::ToLowerInvariant(deseretCapital + L"A"), deseretSmall + L"a");
    const std::wstring lone = {wchar_t(0xDC00), L'A', wchar_t(0xD801)};
    EXPECT_EQ(platform::ToLowerInvariant(lone),
              (std::wstring{wchar_t(0xDC00), L'a', wchar_t(0xD801)}));
}

}  // namespace
