// Joining a directory and a file name.
#include <gtest/gtest.h>

#include "platform/Exception.h"
#include "platform/PathJoin.h"

namespace {

TEST(PathJoinTest, SeparatorIsAddedOnlyWhenTheDirectoryDoesNotEndInOne) {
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
    const std::wstring bad[] = {L"C:\\A\"pps", L"C:\\<x>", L"a|b", std::wstring(L"a\tb"),
                                std::wstring(1, L'\x1F')};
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

}  // namespace
