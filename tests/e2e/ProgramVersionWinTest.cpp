// Both programs of the release carry the project's version in their version resource, the fixed
// part and the strings that Explorer shows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/win32support/WinTestSupport.h"

namespace {

struct Program {
    const wchar_t* file;
    const wchar_t* description;
};

void PrintTo(const Program& program, std::ostream* out) { *out << wintest::ToUtf8(program.file); }

class ProgramVersionTest : public ::testing::TestWithParam<Program> {};

std::wstring StringValue(const std::vector<char>& block, const std::wstring& name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring path = L"\\StringFileInfo\\040904B0\\" + name;
    if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || length == 0) return L"";
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST_P(ProgramVersionTest, CarriesTheProjectVersion) {
    const std::wstring path = wintest::BuildDirectory() + L"\\" + GetParam().file;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_NE(size, 0u) << "no version resource, error " << GetLastError();
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));

    void* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &fixed, &length));
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    EXPECT_EQ(info->dwFileVersionMS, MAKELONG(QM_VERSION_MINOR, QM_VERSION_MAJOR));
    EXPECT_EQ(info->dwFileVersionLS, MAKELONG(0, QM_VERSION_PATCH));
    EXPECT_EQ(info->dwProductVersionMS, info->dwFileVersionMS);
    EXPECT_EQ(info->dwProductVersionLS, info->dwFileVersionLS);

    const std::wstring version = wintest::FromUtf8(QM_VERSION ".0");
    EXPECT_EQ(StringValue(block, L"FileVersion"), version);
    EXPECT_EQ(StringValue(block, L"ProductVersion"), version);
    EXPECT_EQ(StringValue(block, L"OriginalFilename"), GetParam().file);
    EXPECT_EQ(StringValue(block, L"FileDescription"), GetParam().description);
}

INSTANTIATE_TEST_SUITE_P(
    Release, ProgramVersionTest,
    ::testing::Values(Program{L"QMLicenseCmd.exe", L"License Manager command-line front end"},
                      Program{L"QMDebugView.exe", L"License Manager debug-output viewer"}),
    [](const ::testing::TestParamInfo<Program>& testCase) {
        const std::wstring file = testCase.param.file;
        return wintest::ToUtf8(file.substr(0, file.find(L'.')));
    });

}  // namespace
