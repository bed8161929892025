// The search for the licence manager's application when "Root" is empty, against the fake
// platform's registry, directories, environment and files: where it looks, in which order, and
// what it never takes for a place, the current directory under any of its disguises.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "entry/ApplicationSearch.h"
#include "platform/fake/FakePlatform.h"

namespace {

const wchar_t kName[] = L"QMLicenseManager.exe";
const wchar_t kAppPaths[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QMLicenseManager.exe";

void UserAppPath(const std::wstring& value, std::uint32_t type = platform::kRegSz) {
    fake::Get().currentUserRegistry[kAppPaths][L""] = fake::StringValue(value, type);
}
void MachineAppPath(const std::wstring& value) {
    fake::Get().registry[kAppPaths][L""] = fake::StringValue(value);
}
void Path(const std::wstring& value) { fake::Get().environment[L"PATH"] = value; }
void Files(std::initializer_list<std::wstring> paths) {
    fake::Get().programFiles.insert(fake::Get().programFiles.end(), paths);
}

struct SearchCase {
    const char* name;
    std::function<void()> setUp;
    std::wstring found;
};

void PrintTo(const SearchCase& value, std::ostream* out) { *out << value.name; }

class ApplicationSearchTest : public ::testing::TestWithParam<SearchCase> {
protected:
    void SetUp() override { fake::Reset(); }
};

TEST_P(ApplicationSearchTest, FindsTheFirstPlaceThatHoldsTheFile) {
    GetParam().setUp();
    EXPECT_EQ(fake::ToUtf8(FindApplicationOutsideTheCurrentDirectory(kName)),
              fake::ToUtf8(GetParam().found));
}

INSTANTIATE_TEST_SUITE_P(
    Places, ApplicationSearchTest,
    ::testing::Values(
        SearchCase{"Nowhere", [] { Path(L"C:\\Tools"); }, L""},
        // Each is the current directory, or a directory below it, in disguise.
        SearchCase{"RelativePathEntries",
                   [] {
                       Path(L";.;..\\x;bin;C:bin;\\bin;\"\"");
                       Files({L"QMLicenseManager.exe", L".\\QMLicenseManager.exe",
                              L"..\\x\\QMLicenseManager.exe", L"bin\\QMLicenseManager.exe",
                              L"C:bin\\QMLicenseManager.exe", L"C:QMLicenseManager.exe",
                              L"\\bin\\QMLicenseManager.exe"});
                   },
                   L""},
        SearchCase{"RelativeAppPathsEntry",
                   [] {
                       UserAppPath(L"QMLicenseManager.exe");
                       MachineAppPath(L"bin\\QMLicenseManager.exe");
                       Files({L"QMLicenseManager.exe", L"bin\\QMLicenseManager.exe"});
                   },
                   L""},
        SearchCase{
            "UsersAppPathsBeforeTheMachines",
            [] {
                UserAppPath(L"D:\\User\\QMLicenseManager.exe");
                MachineAppPath(L"D:\\Machine\\QMLicenseManager.exe");
                Files({L"D:\\User\\QMLicenseManager.exe", L"D:\\Machine\\QMLicenseManager.exe"});
            },
            L"D:\\User\\QMLicenseManager.exe"},
        SearchCase{"MachinesAppPathsWhenTheUsersNamesNoFile",
                   [] {
                       UserAppPath(L"D:\\Gone\\QMLicenseManager.exe");
                       MachineAppPath(L"D:\\Machine\\QMLicenseManager.exe");
                       Files({L"D:\\Machine\\QMLicenseManager.exe"});
                   },
                   L"D:\\Machine\\QMLicenseManager.exe"},
        SearchCase{"AppPathsEntryInQuotesAndExpanded",
                   [] {
                       fake::Get().environment[L"ProgramFiles"] = L"C:\\Program Files";
                       UserAppPath(L"\"%ProgramFiles%\\QM\\QMLicenseManager.exe\"",
                                   platform::kRegExpandSz);
                       Files({L"C:\\Program Files\\QM\\QMLicenseManager.exe"});
                   },
                   L"C:\\Program Files\\QM\\QMLicenseManager.exe"},
        SearchCase{
            "AppPathsBeforeTheSystemDirectories",
            [] {
                MachineAppPath(L"D:\\QM\\QMLicenseManager.exe");
                Files({L"D:\\QM\\QMLicenseManager.exe", L"C:\\Windows\\QMLicenseManager.exe"});
            },
            L"D:\\QM\\QMLicenseManager.exe"},
        SearchCase{"WindowsDirectoryBeforeTheSystemDirectory",
                   [] {
                       Files({L"C:\\Windows\\system32\\QMLicenseManager.exe",
                              L"C:\\Windows\\QMLicenseManager.exe"});
                   },
                   L"C:\\Windows\\QMLicenseManager.exe"},
        SearchCase{"SystemDirectoryBeforePath",
                   [] {
                       Path(L"D:\\QM");
                       Files({L"D:\\QM\\QMLicenseManager.exe",
                              L"C:\\Windows\\system32\\QMLicenseManager.exe"});
                   },
                   L"C:\\Windows\\system32\\QMLicenseManager.exe"},
        SearchCase{
            "PathEntriesInTheirOrder",
            [] {
                Path(L"D:\\Empty;D:\\First\\;D:\\Second");
                Files({L"D:\\Second\\QMLicenseManager.exe", L"D:\\First\\QMLicenseManager.exe"});
            },
            L"D:\\First\\QMLicenseManager.exe"},
        SearchCase{"PathEntryInQuotesOrOnAShare",
                   [] {
                       Path(L"\"D:\\Program Files\\QM\";\\\\server\\share");
                       Files({L"\\\\server\\share\\QMLicenseManager.exe"});
                   },
                   L"\\\\server\\share\\QMLicenseManager.exe"},
        // Entries that cannot stand in a path are passed over, not reported.
        SearchCase{"PathEntriesThatCannotStandInAPath",
                   [] {
                       Path(L"D:\\Q|M;D:\\" + std::wstring(250, L'x') + L";D:\\QM");
                       Files({L"D:\\Q|M\\QMLicenseManager.exe",
                              L"D:\\" + std::wstring(250, L'x') + L"\\QMLicenseManager.exe",
                              L"D:\\QM\\QMLicenseManager.exe"});
                   },
                   L"D:\\QM\\QMLicenseManager.exe"},
        SearchCase{"FileNameInAnyLetterCase",
                   [] {
                       Path(L"D:\\QM");
                       Files({L"d:\\qm\\qmlicensemanager.EXE"});
                   },
                   L"D:\\QM\\QMLicenseManager.exe"}),
    [](const ::testing::TestParamInfo<SearchCase>& testCase) { return testCase.param.name; });

}  // namespace
