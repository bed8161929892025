// Runs the tests in a child process whose log unit started with "Data" set to a fresh directory.
#include <gtest/gtest.h>

#include <cstdio>

#include "LogWinTest.h"
#include "tests/win32support/WinTestSupport.h"

namespace {
const wchar_t kChildVariable[] = L"QM_LOG_TEST_DIRECTORY";
}

namespace logtest {

std::wstring ChildLogDirectory() {
    wchar_t value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(kChildVariable, value, MAX_PATH + 1);
    return length > 0 && length <= MAX_PATH ? std::wstring(value, length) : std::wstring();
}

}  // namespace logtest

int main(int argc, char** argv) {
    wintest::UseBinaryStandardOutput();
    ::testing::InitGoogleTest(&argc, argv);
    // Listing runs no test, so test discovery needs no child and leaves the registry alone.
    if (!logtest::ChildLogDirectory().empty() || GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    const wintest::ScopedLicenceManagerKey key;
    wintest::TempDirectory logDirectory;
    wintest::SetLicenceManagerString(wintest::RegistryView::Bit32, L"Data", logDirectory.Path());
    const wintest::ProcessResult child =
        wintest::RunProcess(GetCommandLineW(), {{kChildVariable, logDirectory.Path()}});
    fwrite(child.output.data(), 1, child.output.size(), stdout);
    fflush(stdout);
    return static_cast<int>(child.exitCode);
}
