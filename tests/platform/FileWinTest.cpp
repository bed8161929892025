// The file calls of the log writer on real files: sharing, creation, appends at the end, locks.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using platform::RangeLock;

// True only when the call succeeds and reports the full count, so a short write fails the test
// too. The bytes go by length, not up to a terminator.
bool Append(platform::FileHandle file, const std::string& bytes) {
    std::uint32_t written = 0;
    return platform::WriteAtEnd(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                written) &&
           written == bytes.size();
}

TEST(FileWinTest, WritesGoToTheEndAfterExistingContentAndTruncateCutsBack) {
    wintest::TempDirectory directory;
    const std::wstring path = directory.File(L"a.log");
    wintest::WriteFileBytes(path, "old");
    const platform::FileHandle file = platform::OpenFileForWriting(path);
    ASSERT_NE(file, nullptr) << GetLastError();
    EXPECT_EQ(platform::FileType(file), platform::kFileTypeDisk);
    // The explicit length 5 carries the null byte into the string; a plain literal would stop
    // before it. 3 bytes of "old" and these 5 make the 8 expected below.
    EXPECT_TRUE(Append(file, std::string("one\n\0", 5)));
    std::uint64_t size = 0;
    EXPECT_TRUE(platform::FileSize(file, size));
    EXPECT_EQ(size, 8u);
    // Cutting to 4 leaves "oldo". The next append must land at that new end, not at the former end
    // of 8, which gives "oldotwo".
    EXPECT_TRUE(platform::Truncate(file, 4));
    EXPECT_TRUE(Append(file, "two"));
    EXPECT_TRUE(platform::CloseFile(file));
    EXPECT_EQ(wintest::ReadFileBytes(path), "oldotwo");
}

TEST(FileWinTest, MissingDirectoryFailsAndIsNotCreated) {
    wintest::TempDirectory directory;
    // A missing file is created by this call, as the range test below relies on, but a missing
    // directory above it is not.
    EXPECT_EQ(platform::OpenFileForWriting(directory.File(L"missing\\a.log")), nullptr);
    EXPECT_FALSE(wintest::FileExists(directory.File(L"missing")));
}

TEST(FileWinTest, OtherReadersAndWritersMayKeepTheFileOpen) {
    wintest::TempDirectory directory;
    const std::wstring path = directory.File(L"a.log");
    // This handle already reads and writes, so the log writer's open succeeds only if it shares
    // both kinds of access in its turn.
    HANDLE other = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    const platform::FileHandle file = platform::OpenFileForWriting(path);
    ASSERT_NE(file, nullptr) << GetLastError();
    EXPECT_TRUE(Append(file, "ours"));
    EXPECT_TRUE(platform::CloseFile(file));
    char read[16] = {};
    DWORD count = 0;
    // This handle keeps its own file position, still 0, so it reads the 4 bytes of "ours" from the
    // start. The read moves it to 4, and "theirs" follows there without a seek.
    EXPECT_TRUE(ReadFile(other, read, sizeof(read), &count, nullptr));
    EXPECT_EQ(std::string(read, count), "ours");
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(other, "theirs", 6, &written, nullptr));
    CloseHandle(other);
    EXPECT_EQ(wintest::ReadFileBytes(path), "ourstheirs");
}

TEST(FileWinTest, FileHeldWithoutWriteSharingCannotBeOpened) {
    wintest::TempDirectory directory;
    const std::wstring path = directory.File(L"a.log");
    wintest::WriteFileBytes(path, "old");
    // Only read sharing is granted, so an open that asks for write access is refused while this
    // handle lives.
    HANDLE holder = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(platform::OpenFileForWriting(path), nullptr);
    CloseHandle(holder);
    EXPECT_EQ(wintest::ReadFileBytes(path), "old");
}

// The turns of the log writer sit near the top of the offsets, so whole handles hold them there.
TEST(FileWinTest, ARangeLockedByOneHandleIsHeldElsewhereForAnotherUntilUnlocked) {
    wintest::TempDirectory directory;
    const std::wstring path = directory.File(L"a.log");
    // Windows ties a byte-range lock to the handle that took it, so two handles in one process can
    // contend just as two programs would.
    const platform::FileHandle one = platform::OpenFileForWriting(path);
    const platform::FileHandle two = platform::OpenFileForWriting(path);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    // Two bytes from here cover the offsets ending in FD and FE. So high + 1 overlaps the range in
    // its last byte, while high - 1 lies just below it and stays free.
    const std::uint64_t high = 0x7FFFFFFFFFFFFFFDull;
    EXPECT_EQ(platform::TryLockRange(one, high, 2), RangeLock::Taken);
    EXPECT_EQ(platform::TryLockRange(two, high + 1, 1), RangeLock::HeldElsewhere);
    EXPECT_EQ(platform::TryLockRange(two, high - 1, 1), RangeLock::Taken);
    // Offset and length repeat those of the lock, since Windows does not release a part of a
    // locked range.
    platform::UnlockRange(one, high, 2);
    EXPECT_EQ(platform::TryLockRange(two, high + 1, 1), RangeLock::Taken);
    platform::CloseFile(two);
    platform::CloseFile(one);
}

}  // namespace
