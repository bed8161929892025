// A character device as the log: the null device takes no byte-range locks and is no disk file,
// so the log writer refuses it at once instead of writing to it or waiting for a turn on it.
#include <gtest/gtest.h>

#include "log/QmLmLogTurn.h"
#include "platform/File.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

TEST(FileTurnWinTest, NullDeviceIsACharacterDeviceWithoutByteRangeLocks) {
    const platform::FileHandle file = platform::OpenFileForWriting(L"NUL");
    ASSERT_NE(file, nullptr) << GetLastError();
    EXPECT_EQ(platform::FileType(file), platform::kFileTypeChar);
    EXPECT_EQ(platform::TryLockRange(file, LogInternals::kFirstTurn, 1),
              platform::RangeLock::Unsupported);
    platform::CloseFile(file);
}

// Each append its own run, so that a wait would be paid every time; measured against as many
// appends to an ordinary file in the same test.
ULONGLONG TimeAppends(const std::wstring& path, int count, int& written) {
    const ULONGLONG start = GetTickCount64();
    for (int i = 0; i < count; ++i) {
        LogInternals::RunWaits waits;
        written += LogInternals::AppendToLog(path, "record\n", waits) ? 1 : 0;
    }
    return GetTickCount64() - start;
}

TEST(FileTurnWinTest, CharacterDeviceIsRefusedAtOnce) {
    constexpr int kAppends = 20;
    wintest::TempDirectory directory;
    int toFile = 0;
    int toDevice = 0;
    const ULONGLONG baseline = TimeAppends(directory.File(L"Legacy.log"), kAppends, toFile);
    const ULONGLONG device = TimeAppends(L"NUL", kAppends, toDevice);
    EXPECT_EQ(toFile, kAppends);
    EXPECT_EQ(toDevice, 0);
    // A wait for a turn costs a stall, one second, per append; refusing costs less than a write.
    EXPECT_LT(device, baseline + 500)
        << "baseline " << baseline << " ms for " << kAppends << " appends to a file";
}

}  // namespace
