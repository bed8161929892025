// The fake's cultures against the table that the real adapter passes too.
#include "CultureCases.h"
#include "FakePlatform.h"

namespace {

TEST(CultureHostTest, CultureNamesFromLcidsAsWindowsGivesThem) {
    fake::Reset();
    fake::Get().userDefaultCulture = L"fr-CA";  // unlike every other culture of the table
    culturecases::ExpectCultureNamesFromLcids(L"fr-CA");
}

TEST(CultureHostTest, LowerCaseByInvariantRules) { culturecases::ExpectInvariantLowerCase(); }

}  // namespace
