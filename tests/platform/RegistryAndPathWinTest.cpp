// The real registry, temporary directory and image path against the table that the fake passes
// too.
#include <windows.h>

#include "RegistryAndPathCases.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

TEST(RegistryAndPathWinTest, RegistryQueriesOfTheSharedTable) {
    wintest::ScopedLicenceManagerKey key;
    for (const registrycases::Value& value : registrycases::Values()) {
        // Each value goes into the view its row names. "Only64" therefore exists in the 64-bit
        // view alone, and the queries below must not find it.
        wintest::SetLicenceManagerValue(
            value.view == registrycases::View::Bit32 ? wintest::RegistryView::Bit32
                                                     : wintest::RegistryView::Bit64,
            value.name, value.type, value.bytes.data(), static_cast<DWORD>(value.bytes.size()));
    }
    // Must be set before the string queries, which expand the reference to it, and must stay in
    // scope until they are done.
    wintest::ScopedEnvironmentVariable variable(registrycases::kVariable.name,
                                                registrycases::kVariable.value);
    registrycases::ExpectByteQueries(wintest::kLicenceManagerKey);
    registrycases::ExpectStringQueries(wintest::kLicenceManagerKey);
}

TEST(RegistryAndPathWinTest, TemporaryDirectoryOfTheSharedTable) {
    const wintest::TempDirectory temp;
    // Windows looks at TMP first when it is asked for the temporary directory, so this decides the
    // answer. GetTempPath ends its result with a backslash, hence the one added to the expected
    // text.
    wintest::ScopedEnvironmentVariable tmp(L"TMP", temp.Path().c_str());
    registrycases::ExpectTempPathQueries(temp.Path() + L"\\");
}

TEST(RegistryAndPathWinTest, ImagePathOfTheSharedTable) {
    registrycases::ExpectImageNameQueries(wintest::ProgramPath());
}

}  // namespace
