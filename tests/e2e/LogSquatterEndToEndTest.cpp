// Runs of QMLicenseCmd.exe that all write to one log at once while a neighbour sits on the turn
// byte that every build takes: each run waits for it once, then the runs take turns on the
// fallback, and every record lands whole, none lost, each run's in the order written.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/LogRecord.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using wintest::RegistryView;

// Under Wine the server keeps every handle of the log that is closed while any byte-range lock on
// it is held open underneath, until the last lock goes: with the neighbour's lock that is every
// handle of every record, and the server's limit of open files (20,000 here) bounds how many
// records all runs together can open the log for. 8 x 2,000 stays below it.
constexpr int kRuns = 8;
constexpr int kWordsEach = 2000;
constexpr DWORD kRunLimitMs = 300000;  // a run that takes longer is taken for hung

std::string StrayWord(int run, int word) {
    return "r" + std::to_string(run) + "w" + std::to_string(word);
}

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

TEST(LogSquatterTest, RunsBesideANeighbourOnTheTurnByteKeepEveryRecordWhole) {
    const wintest::ScopedLicenceManagerKey key;
    wintest::TempDirectory data;
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", data.Path());
    const std::wstring log = data.File(L"Legacy.log");
    const HANDLE squatter =
        CreateFileW(log.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(squatter, INVALID_HANDLE_VALUE);
    OVERLAPPED turn = {};
    turn.Offset = 0xFFFFFFFE;
    turn.OffsetHigh = 0x7FFFFFFF;
    ASSERT_TRUE(LockFileEx(squatter, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn));

    std::vector<std::string> commandLines(kRuns);
    std::vector<HANDLE> runs;
    for (int run = 0; run < kRuns; ++run) {
        for (int word = 0; word < kWordsEach; ++word) {
            commandLines[run] += (word == 0 ? "" : " ") + StrayWord(run, word);
        }
        const HANDLE process = wintest::StartProcess(
            wintest::Quoted(wintest::BuildDirectory() + L"\\QMLicenseCmd.exe") + L" " +
            Widen(commandLines[run]));
        ASSERT_NE(process, nullptr) << GetLastError();
        runs.push_back(process);
    }
    for (const HANDLE process : runs) {
        EXPECT_TRUE(wintest::WaitOrEnd(process, kRunLimitMs)) << "a run did not end";
        CloseHandle(process);
    }
    CloseHandle(squatter);

    // Per process, the records in the order written: the arguments record, then one per word.
    std::map<unsigned long, std::vector<std::string>> byProcess;
    size_t split = 0;
    for (const std::string& line : wintest::SplitCrLfLines(wintest::ReadFileBytes(log))) {
        const auto record = testsupport::ParseDetailedRecord(line);
        if (!record || record->tag != "QMLicenseCmd.exe *32") {
            ADD_FAILURE_AT(__FILE__, __LINE__) << "not a whole record: " << line.substr(0, 200);
            if (++split == 5) {
                break;
            }
            continue;
        }
        byProcess[record->processId].push_back(record->message);
    }
    ASSERT_EQ(split, 0u);
    ASSERT_EQ(byProcess.size(), static_cast<size_t>(kRuns));
    for (const auto& process : byProcess) {
        const std::vector<std::string>& messages = process.second;
        ASSERT_EQ(messages.size(), static_cast<size_t>(kWordsEach + 1)) << process.first;
        const std::string arguments = messages[0].substr(18, messages[0].find(' ', 18) - 18);
        const int run = std::stoi(arguments.substr(1));
        EXPECT_EQ(messages[0], "Arguments passed: " + commandLines[run] + ".");
        for (int word = 0; word < kWordsEach; ++word) {
            ASSERT_EQ(messages[word + 1], "ERROR: \"" + StrayWord(run, word) +
                                              "\" is not a valid command line flag or argument.");
        }
    }
}

}  // namespace
