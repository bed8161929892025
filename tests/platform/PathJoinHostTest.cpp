// Joining a directory and a file name.
#include <gtest/gtest.h>

#include "exception/Exception.h"
#include "platform/PathJoin.h"

namespace {

TEST(PathJoinTest, SeparatorIsAddedOnlyWhenTheDirectoryDoesNotEndInOne) {
    // An empty directory gives the bare name. "C:" gets no separator either, since a backslash
    // would turn the drive's current directory into its root. Separators already present are kept
    // as they are, a doubled one included.
    const struct {
        std::wstring directory;
        std::wstring expected;
    } cases[] = {
        {L"", L"QMLicenseManager.exe"},
        {L"C:\\Apps", L"C:\\Apps\\QMLicenseManager.exe"},
        {L"C:\\Apps\\", L"C:\\Apps\\QMLicenseManager.exe"},
        {L"C:/Apps/", L"C:/Apps/QMLicenseManager.exe"},
        {L"C:", L"C:QMLicenseManager.exe"},
        {L"C:\\Apps\\\\", L"C:\\Apps\\\\QMLicenseManager.exe"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::JoinPath(c.directory, L"QMLicenseManager.exe"), c.expected);
    }
}

TEST(PathJoinTest, CharactersThatCannotStandInAPathRaiseAnException) {
    // A quote, angle brackets, a bar and two control characters; 0x1F is the last one below the
    // blank.
    const std::wstring bad[] = {L"C:\\A\"pps", L"C:\\<x>", L"a|b", std::wstring(L"a\tb"),
                                std::wstring(1, L'\x1F')};
    // Each text is tried as the directory and as the file name, so a check of one argument alone
    // would not pass.
    for (const auto& directory : bad) {
        EXPECT_THROW(platform::JoinPath(directory, L"x.exe"), Exception);
        EXPECT_THROW(platform::JoinPath(L"C:\\Apps", directory), Exception);
    }
    try {
        platform::JoinPath(L"C:\\Apps", L"a<b");
        FAIL() << "no Exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), L"Illegal characters in path.");
    }
}

TEST(PathJoinTest, JoinedPathLongerThan259CharactersRaisesAnException) {
    const std::wstring name = L"QMLicenseManager.exe";
    // The name has 20 characters, so this is 238: 238 + 1 + 20 = 259.
    const size_t directoryOf259 = 259 - name.size() - 1;  // with the separator
    EXPECT_EQ(platform::JoinPath(std::wstring(directoryOf259, L'a'), name).size(), 259u);
    // The directory brings its own separator, so none is added and the length is 259 again.
    EXPECT_EQ(platform::JoinPath(std::wstring(directoryOf259, L'a') + L"\\", name).size(), 259u);
    // The first two miss the limit by one: 239 + 1 + 20 and 238 + 2 + 20 both give 260.
    for (const std::wstring& directory :
         {std::wstring(directoryOf259 + 1, L'a'), std::wstring(directoryOf259, L'a') + L"\\\\",
          std::wstring(1000, L'a'), std::wstring(3000, L'a')}) {
        try {
            platform::JoinPath(directory, name);
            // Unlike FAIL, this does not leave the test, so the remaining lengths are still tried.
            ADD_FAILURE() << "no Exception at " << directory.size();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      L"The path is too long: a path may hold at most 259 characters.");
        }
    }
    // The limit also holds for a name on its own, where no separator is counted.
    EXPECT_THROW(platform::JoinPath(L"", std::wstring(260, L'a')), Exception);
    EXPECT_EQ(platform::JoinPath(L"", std::wstring(259, L'a')).size(), 259u);
}

}  // namespace
