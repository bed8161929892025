// QMLicenseCmd.exe while this test process holds its log: the turn byte, a lock over the whole
// file, or a handle that denies writers. None of them lets the log grow, so the run waits for it
// at most one second in all, however many records it writes; its debug lines, library calls and
// exit code stay as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "LogRecord.h"
#include "WinTestSupport.h"

namespace {

using Lines = std::vector<std::string>;
using wintest::RegistryView;

constexpr ULONGLONG kWaitBudgetMs = 1000;  // the figure the README gives
constexpr ULONGLONG kMarginMs = 5000;      // two runs of the program differ by less
constexpr DWORD kHoldMs = 20000;           // released earlier once the run has ended

enum class Hold { TurnByte, WholeFileShared, WholeFileExclusive, DenyWriteHandle };

struct HolderCase {
    const char* name;
    Hold hold;
};

void PrintTo(const HolderCase& value, std::ostream* out) { *out << value.name; }

OVERLAPPED At(DWORD low, DWORD high) {
    OVERLAPPED at = {};
    at.Offset = low;
    at.OffsetHigh = high;
    return at;
}

// Locks and their ranges as another writer of the log would take them.
bool Lock(HANDLE file, Hold hold) {
    OVERLAPPED at = At(0, 0);
    switch (hold) {
        case Hold::TurnByte:
            at = At(0xFFFFFFFE, 0x7FFFFFFF);
            return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at) != FALSE;
        case Hold::WholeFileShared:
            return LockFileEx(file, 0, 0, MAXDWORD, MAXDWORD, &at) != FALSE;
        case Hold::WholeFileExclusive:
            return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &at) != FALSE;
        case Hold::DenyWriteHandle:
            return true;
    }
    return false;
}

HANDLE OpenAsHolder(const std::wstring& path, Hold hold) {
    const DWORD sharing =
        hold == Hold::DenyWriteHandle ? FILE_SHARE_READ : FILE_SHARE_READ | FILE_SHARE_WRITE;
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, sharing, nullptr, OPEN_ALWAYS, 0,
                       nullptr);
}

// Windows refuses a write into a range that another handle has locked, shared or exclusive;
// Wine keeps byte-range locks between lockers only and lets the write through.
bool WritesIntoALockedRangeFail(const std::wstring& path) {
    const HANDLE locker = OpenAsHolder(path, Hold::WholeFileShared);
    const HANDLE writer = OpenAsHolder(path, Hold::WholeFileShared);
    DWORD written = 0;
    const bool failed = Lock(locker, Hold::WholeFileShared) &&
                        !WriteFile(writer, "x", 1, &written, nullptr) &&
                        GetLastError() == ERROR_LOCK_VIOLATION;
    CloseHandle(writer);
    CloseHandle(locker);
    DeleteFileW(path.c_str());
    return failed;
}

// Holds the log from a thread of this process until Release or kHoldMs, so that a run that
// waits for the holder ends late instead of never.
class LogHolder {
public:
    LogHolder(const std::wstring& path, Hold hold)
        : m_file(OpenAsHolder(path, hold)),
          m_released(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        m_held = m_file != INVALID_HANDLE_VALUE && Lock(m_file, hold);
        m_thread = std::thread([this] {
            WaitForSingleObject(m_released, kHoldMs);
            CloseHandle(m_file);  // lets go of its locks too
        });
    }
    ~LogHolder() {
        SetEvent(m_released);
        m_thread.join();
        CloseHandle(m_released);
    }
    bool Held() const { return m_held; }

private:
    HANDLE m_file;
    HANDLE m_released;
    bool m_held = false;
    std::thread m_thread;
};

class LogHolderTest : public ::testing::TestWithParam<HolderCase> {
protected:
    void SetUp() override {
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", m_logs.Path());
        wintest::WriteFileBytes(m_log, "");
    }

    // The program through the viewer, timed.
    static ULONGLONG TimedRun(const std::wstring& text, const std::wstring& journal,
                              wintest::ProcessResult* run) {
        const std::wstring build = wintest::BuildDirectory();
        const ULONGLONG start = GetTickCount64();
        *run = wintest::RunProcess(
            L"\"" + build + L"\\QMDebugView.exe\" \"" + build + L"\\QMLicenseCmd.exe\" " + text,
            {{L"QM_LICENSING_JOURNAL", journal}});
        return GetTickCount64() - start;
    }

    // The same run with nobody holding its log (a log of its own): what starting Wine and the
    // program costs on this machine at this moment, without any wait.
    ULONGLONG UnheldRun(const std::wstring& text) {
        wintest::TempDirectory logs;
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", logs.Path());
        wintest::ProcessResult run;
        const ULONGLONG elapsed = TimedRun(text, logs.File(L"journal.txt"), &run);
        EXPECT_EQ(run.exitCode, 0u);
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", m_logs.Path());
        return elapsed;
    }

    const wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_logs;
    const std::wstring m_log = m_logs.File(L"Legacy.log");
    const std::wstring m_journal = m_logs.File(L"journal.txt");
};

TEST_P(LogHolderTest, RunEndsWithinTheWaitBudgetAndReportsAsUsual) {
    const Hold hold = GetParam().hold;
    const bool recordsDropped =
        hold == Hold::DenyWriteHandle ||
        (hold != Hold::TurnByte && WritesIntoALockedRangeFail(m_logs.File(L"probe.bin")));

    // Twelve unknown flags: thirteen records, so a budget per record would show.
    std::wstring text;
    Lines debug;
    Lines records;
    for (int i = 1; i <= 12; ++i) {
        const std::string flag = "x" + std::to_string(i);
        text += L"/" + std::wstring(flag.begin(), flag.end()) + L" ";
        debug.push_back("ERROR: \"" + flag + "\" is not a recognized command line flag.");
    }
    text += L"/s";
    records.push_back("Arguments passed: " + std::string(text.begin(), text.end()) + ".");
    records.insert(records.end(), debug.begin(), debug.end());
    debug.push_back("\nCommand line had errors. Review ERROR output for description.");

    // The run's wait is what it takes beyond the same run unheld, just before and just after.
    const ULONGLONG before = UnheldRun(text);
    wintest::ProcessResult run;
    ULONGLONG elapsed = 0;
    {
        LogHolder holder(m_log, hold);
        ASSERT_TRUE(holder.Held()) << GetLastError();
        elapsed = TimedRun(text, m_journal, &run);
    }
    const ULONGLONG unheld = std::max(before, UnheldRun(text));
    EXPECT_LT(elapsed, unheld + kWaitBudgetMs + kMarginMs) << "unheld: " << unheld << " ms";
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(wintest::SplitCrLfLines(run.output), debug);
    const std::string journal = wintest::ReadFileBytes(m_journal);
    EXPECT_NE(journal.find("CreateClient("), std::string::npos) << journal;
    EXPECT_NE(journal.find("UpdateSerialNumbers()"), std::string::npos) << journal;

    // Whatever was written is whole records, each on its own line.
    const Lines lines = wintest::SplitCrLfLines(wintest::ReadFileBytes(m_log));
    if (recordsDropped) {
        EXPECT_EQ(lines, Lines{});
        return;
    }
    ASSERT_EQ(lines.size(), records.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto record = testsupport::ParseDetailedRecord(lines[i]);
        ASSERT_TRUE(record.has_value()) << lines[i];
        EXPECT_EQ(record->message, records[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Holders, LogHolderTest,
    ::testing::Values(HolderCase{"TurnByte", Hold::TurnByte},
                      HolderCase{"WholeFileShared", Hold::WholeFileShared},
                      HolderCase{"WholeFileExclusive", Hold::WholeFileExclusive},
                      HolderCase{"DenyWriteHandle", Hold::DenyWriteHandle}),
    [](const ::testing::TestParamInfo<HolderCase>& info) { return info.param.name; });

}  // namespace
