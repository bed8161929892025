// Runs the tests in a child process whose log unit started with "Data" set to a fresh directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "LogWinTest.h"
#include "WinTestSupport.h"

namespace {
const wchar_t kChildVariable[] = L"QM_LOG_TEST_DIRECTORY";
}

namespace logtest {

std::wstring ChildLogDirectory() {
    wchar_t value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(kChildVariable, value, MAX_PATH + 1);
    return length > 0 && length <= MAX_PATH ? std::wstring(value, length) : std::wstring();
}

std::optional<Record> ParseDetailedRecord(const std::string& line) {
    // The prefix alone: std::regex recurses per character, and messages may be a mebibyte long.
    static const std::regex prefix(
        R"(\[p:([1-9][0-9]{0,9}),t:([1-9][0-9]{0,9})\](?:\[([^\]]*)\])?)"
        R"(\[([0-9]{4})\.([0-9]{2})\.([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})\] )");
    std::smatch match;
    if (!std::regex_search(line, match, prefix, std::regex_constants::match_continuous)) {
        return std::nullopt;
    }
    Record record;
    record.processId = std::stoul(match[1]);
    record.threadId = std::stoul(match[2]);
    if (match[3].matched) {
        record.tag = match[3].str();
    }
    record.time.tm_year = std::stoi(match[4]) - 1900;
    record.time.tm_mon = std::stoi(match[5]) - 1;
    record.time.tm_mday = std::stoi(match[6]);
    record.time.tm_hour = std::stoi(match[7]);
    record.time.tm_min = std::stoi(match[8]);
    record.time.tm_sec = std::stoi(match[9]);
    record.time.tm_isdst = -1;
    record.message = match.suffix();
    return record;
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
