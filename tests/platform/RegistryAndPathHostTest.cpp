// The fake's registry, temporary directory and image path against the table that the real
// adapter passes too.
#include "RegistryAndPathCases.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/LicenceManager.h"

namespace {

using registrycases::View;

using testsupport::kLicenceManagerKey;

TEST(RegistryAndPathHostTest, RegistryQueriesAsWindowsAnswersThem) {
    fake::Reset();
    for (const registrycases::Value& value : registrycases::Values()) {
        // The fake holds the one view that this 32-bit program reads: a 64-bit value is not there.
        if (value.view == View::Bit32) {
            fake::Get().registry[kLicenceManagerKey][value.name] = {value.bytes, value.type};
        }
    }
    fake::Get().environment[registrycases::kVariable.name] = registrycases::kVariable.value;
    registrycases::ExpectByteQueries(kLicenceManagerKey);
    registrycases::ExpectStringQueries(kLicenceManagerKey);
    EXPECT_EQ(fake::Get().openKeys, 0);
}

TEST(RegistryAndPathHostTest, TemporaryDirectoryAsWindowsGivesIt) {
    fake::Reset();
    fake::Get().tempPath = L"C:\\Users\\Quell Mark\\AppData\\Local\\Temp\\";
    registrycases::ExpectTempPathQueries(*fake::Get().tempPath);
}

TEST(RegistryAndPathHostTest, ImagePathAsWindowsGivesIt) {
    fake::Reset();
    registrycases::ExpectImageNameQueries(*fake::Get().imagePath);
}

}  // namespace
