// QMLicenseCmd.exe while this test process holds its log: the turn byte, the writer mark, the
// fallback turn, a lock over the whole file, or a handle that denies writers. None of them is a
// writer that passes the turn on, so the run waits for each turn it holds at most one second in
// all, however many records it writes; its debug lines, library calls and exit code stay as they
// are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ClosingTexts.h"
#include "tests/support/LogRecord.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using Lines = std::vector<std::string>;
using wintest::RegistryView;

constexpr ULONGLONG kMarginMs = 2000;  // beyond the same run without a holder, on a loaded machine
constexpr DWORD kHoldMs = 20000;       // released earlier once the run has ended

// A trickling holder sits on the turn byte and appends a line of its own every millisecond: growth
// of the log, as often as a writer polls, is no sign that the turn passes on. One on the writer
// mark appends a line every 300 ms, as a writer at work would make the log grow; the switcher
// appends one every 300 ms and moves between the writer mark and the fallback turn as it does,
// where the other one is free.
enum class Hold {
    TurnByte,
    TricklingTurnByte,
    WriterMark,
    TricklingWriterMark,
    SwitchingMarkAndFallback,
    FallbackTurn,
    WholeFileShared,
    WholeFileExclusive,
    DenyWriteHandle
};
const char kTrickle[] = "trickle";

struct HolderCase {
    const char* name;
    Hold hold;
    ULONGLONG waitMs;     // the figures REFERENCE.md gives: one second per stalled turn
    bool recordsWritten;  // on the fallback turn, unless it is held: on its own, or by a lock over
                          // the whole file
    bool checkRecords;    // false where the holder appends without a turn: under Wine such appends
                          // are not atomic, so its lines and the run's may mix
};

void PrintTo(const HolderCase& value, std::ostream* out) { *out << value.name; }

OVERLAPPED At(DWORD low, DWORD high) {
    OVERLAPPED at = {};
    at.Offset = low;
    at.OffsetHigh = high;
    return at;
}

// One byte far beyond the data, at 0x7FFFFFFF_<low>, exclusively; waiting for it, or not.
bool LockByte(HANDLE file, DWORD low, DWORD flags = 0) {
    OVERLAPPED at = At(low, 0x7FFFFFFF);
    return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | flags, 0, 1, 0, &at) != FALSE;
}

// Locks and their ranges as another writer of the log would take them.
bool Lock(HANDLE file, Hold hold) {
    OVERLAPPED at = At(0, 0);
    switch (hold) {
        case Hold::TurnByte:
        case Hold::TricklingTurnByte:
            return LockByte(file, 0xFFFFFFFE);
        case Hold::WriterMark:
        case Hold::TricklingWriterMark:
        case Hold::SwitchingMarkAndFallback:
            return LockByte(file, 0xFFFFFFFD);
        case Hold::FallbackTurn:
            return LockByte(file, 0xFFFFFFFC);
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

DWORD TrickleEveryMs(Hold hold) {
    switch (hold) {
        case Hold::TricklingTurnByte:
            return 1;
        case Hold::TricklingWriterMark:
        case Hold::SwitchingMarkAndFallback:
            return 300;
        default:
            return 0;
    }
}

// Holds the log from a thread of this process until Release or kHoldMs, so that a run that
// waits for the holder ends late instead of never.
class LogHolder {
public:
    LogHolder(const std::wstring& path, Hold hold)
        : m_file(OpenAsHolder(path, hold)),
          m_released(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        m_held = m_file != INVALID_HANDLE_VALUE && Lock(m_file, hold);
        m_thread = std::thread([this, hold] {
            const DWORD everyMs = TrickleEveryMs(hold);
            const ULONGLONG start = GetTickCount64();
            DWORD on = 0xFFFFFFFD;
            while (WaitForSingleObject(m_released, everyMs != 0 ? everyMs : kHoldMs) ==
                       WAIT_TIMEOUT &&
                   everyMs != 0 && GetTickCount64() - start < kHoldMs) {
                const std::string line = std::string(kTrickle) + "\r\n";
                OVERLAPPED end = At(0xFFFFFFFF, 0xFFFFFFFF);
                DWORD written = 0;
                WriteFile(m_file, line.data(), static_cast<DWORD>(line.size()), &written, &end);
                const DWORD other = on == 0xFFFFFFFD ? 0xFFFFFFFC : 0xFFFFFFFD;
                if (hold == Hold::SwitchingMarkAndFallback &&
                    LockByte(m_file, other, LOCKFILE_FAIL_IMMEDIATELY)) {
                    OVERLAPPED at = At(on, 0x7FFFFFFF);
                    UnlockFileEx(m_file, 0, 1, 0, &at);
                    on = other;
                }
            }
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

    const wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_logs;
    const std::wstring m_log = m_logs.File(L"Legacy.log");
    const std::wstring m_journal = m_logs.File(L"journal.txt");
};

TEST_P(LogHolderTest, RunEndsWithinTheWaitBudgetAndReportsAsUsual) {
    const Hold hold = GetParam().hold;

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
    debug.push_back(testsupport::kCommandLineHadErrors);

    const std::wstring build = wintest::BuildDirectory();
    const std::wstring commandLine =
        L"\"" + build + L"\\QMDebugView.exe\" \"" + build + L"\\QMLicenseCmd.exe\" " + text;
    // The same run with a log of its own and nobody holding it, just before and just after: what
    // Wine takes to run it at this moment.
    const auto unheldRun = [&] {
        wintest::TempDirectory own;
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", own.Path());
        const ULONGLONG start = GetTickCount64();
        wintest::RunProcess(commandLine, {{L"QM_LICENSING_JOURNAL", own.File(L"journal.txt")}});
        const ULONGLONG unheld = GetTickCount64() - start;
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", m_logs.Path());
        return unheld;
    };
    const ULONGLONG before = unheldRun();
    wintest::ProcessResult run;
    ULONGLONG elapsed = 0;
    {
        LogHolder holder(m_log, hold);
        ASSERT_TRUE(holder.Held()) << GetLastError();
        const ULONGLONG start = GetTickCount64();
        run = wintest::RunProcess(commandLine, {{L"QM_LICENSING_JOURNAL", m_journal}});
        elapsed = GetTickCount64() - start;
    }
    const ULONGLONG baseline = std::max(before, unheldRun());
    EXPECT_LT(elapsed, baseline + GetParam().waitMs + kMarginMs)
        << "baseline " << baseline << " ms";
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(wintest::SplitCrLfLines(run.output), debug);
    const std::string journal = wintest::ReadFileBytes(m_journal);
    EXPECT_NE(journal.find("CreateClient("), std::string::npos) << journal;
    EXPECT_NE(journal.find("UpdateSerialNumbers()"), std::string::npos) << journal;

    // Whatever was written is whole records, each on its own line.
    Lines lines;
    for (const std::string& line : wintest::SplitCrLfLines(wintest::ReadFileBytes(m_log))) {
        if (line != kTrickle) {
            lines.push_back(line);
        }
    }
    if (!GetParam().checkRecords) {
        return;
    }
    if (!GetParam().recordsWritten) {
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
    ::testing::Values(
        HolderCase{"TurnByte", Hold::TurnByte, 1000, true, true},
        HolderCase{"TricklingTurnByte", Hold::TricklingTurnByte, 1000, true, false},
        HolderCase{"WriterMark", Hold::WriterMark, 1000, true, true},
        HolderCase{"TricklingWriterMark", Hold::TricklingWriterMark, 1000, true, false},
        HolderCase{"SwitchingMarkAndFallback", Hold::SwitchingMarkAndFallback, 2000, false, false},
        HolderCase{"FallbackTurn", Hold::FallbackTurn, 1000, false, true},
        HolderCase{"WholeFileShared", Hold::WholeFileShared, 2000, false, true},
        HolderCase{"WholeFileExclusive", Hold::WholeFileExclusive, 2000, false, true},
        HolderCase{"DenyWriteHandle", Hold::DenyWriteHandle, 0, false, true}),
    [](const ::testing::TestParamInfo<HolderCase>& testCase) { return testCase.param.name; });

}  // namespace

// Three runs at once beside the neighbour that trickles lines into the log from the writer mark:
// each stalls on the first turn once, unfooled by the others' looks, and all end within one stall
// of the slowest of three runs at once with a log of their own.
TEST(LogHolderQueueTest, ThreeRunsBesideATricklingWriterMarkEachEndWithinAStall) {
    const wintest::ScopedLicenceManagerKey key;
    const std::wstring commandLine =
        wintest::Quoted(wintest::BuildDirectory() + L"\\QMLicenseCmd.exe") + L" /x1 /x2 /s";
    // The time until the last of three runs has ended, started at once with Data at directory.
    const auto threeRuns = [&](const std::wstring& directory) {
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", directory);
        const ULONGLONG start = GetTickCount64();
        std::vector<HANDLE> runs;
        for (int run = 0; run < 3; ++run) {
            runs.push_back(wintest::StartProcess(commandLine));
            EXPECT_NE(runs.back(), nullptr) << GetLastError();
        }
        for (const HANDLE process : runs) {
            if (process != nullptr) {
                EXPECT_TRUE(wintest::WaitOrEnd(process, 4 * kHoldMs)) << "a run did not end";
                DWORD exitCode = 1;
                GetExitCodeProcess(process, &exitCode);
                EXPECT_EQ(exitCode, 0u);
                CloseHandle(process);
            }
        }
        return GetTickCount64() - start;
    };
    wintest::TempDirectory own;
    const ULONGLONG baseline = threeRuns(own.Path());
    wintest::TempDirectory logs;
    const std::wstring log = logs.File(L"Legacy.log");
    wintest::WriteFileBytes(log, "");
    ULONGLONG elapsed = 0;
    {
        LogHolder holder(log, Hold::TricklingWriterMark);
        ASSERT_TRUE(holder.Held()) << GetLastError();
        elapsed = threeRuns(logs.Path());
    }
    EXPECT_LT(elapsed, std::max(baseline, threeRuns(own.Path())) + 1000 + kMarginMs)
        << "baseline " << baseline << " ms";
}
