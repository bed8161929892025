// A log on a disk that fills up during a record: the record is written whole or not at all, so
// the next one starts on a line of its own. The disk is a small tmpfs that a ctest fixture mounts
// as "Data" (QM_SMALL_DISK names it).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/LogRecord.h"
#include "tests/win32support/SmallDiskTest.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using wintest::RegistryView;

void RunProbe(const std::string& message) {
    const wintest::ProcessResult probe =
        wintest::RunProcess(L"\"" + wintest::BuildDirectory() + L"\\LogLocationProbe.exe\" " +
                            std::wstring(message.begin(), message.end()));
    EXPECT_EQ(probe.exitCode, 0u);
}

struct Cleanup {
    std::wstring disk;
    ~Cleanup() {
        DeleteFileW((disk + L"\\filler.bin").c_str());
        DeleteFileW((disk + L"\\Legacy.log").c_str());
    }
};

using LogFullDiskTest = wintest::SmallDiskTest;

TEST_F(LogFullDiskTest, RecordThatDoesNotFitLeavesNoFragmentForTheNextRecord) {
    const std::wstring& disk = Disk();
    const wintest::ScopedLicenceManagerKey key;
    Cleanup cleanup{disk};
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", disk);
    const std::wstring log = disk + L"\\Legacy.log";
    wintest::WriteFileBytes(log, "old\r\n");
    wintest::FillDisk(disk + L"\\filler.bin");

    // Larger than the room left in the log's own block, so the write stops part-way.
    RunProbe(std::string(6000, 'a'));
    EXPECT_EQ(wintest::ReadFileBytes(log).substr(0, 100), "old\r\n");

    DeleteFileW((disk + L"\\filler.bin").c_str());
    RunProbe("after");
    const auto lines = wintest::SplitCrLfLines(wintest::ReadFileBytes(log));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "old");
    const auto record = testsupport::ParseDetailedRecord(lines[1]);
    ASSERT_TRUE(record.has_value()) << lines[1].substr(0, 200);
    EXPECT_EQ(record->message, "after");
}

}  // namespace
