// Appending in text mode with no sharing restriction, on real files.
#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "platform/File.h"

namespace {

TEST(FileWinTest, AppendsInTextModeAfterExistingContent) {
    wintest::TempDirectory directory;
    const std::wstring file = directory.File(L"a.log");
    EXPECT_TRUE(platform::AppendToTextFile(file, "one\ntwo\r\n"));
    EXPECT_EQ(wintest::ReadFileBytes(file), "one\r\ntwo\r\r\n");
    EXPECT_TRUE(platform::AppendToTextFile(file, std::string("z\0z\n", 4)));
    EXPECT_EQ(wintest::ReadFileBytes(file), std::string("one\r\ntwo\r\r\nz\0z\r\n", 16));
}

TEST(FileWinTest, MissingDirectoryFailsAndIsNotCreated) {
    wintest::TempDirectory directory;
    EXPECT_FALSE(platform::AppendToTextFile(directory.File(L"missing\\a.log"), "x\n"));
    EXPECT_FALSE(wintest::FileExists(directory.File(L"missing")));
}

TEST(FileWinTest, OtherReadersAndWritersMayKeepTheFileOpen) {
    wintest::TempDirectory directory;
    const std::wstring file = directory.File(L"a.log");
    HANDLE other = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(platform::AppendToTextFile(file, "ours\n"));
    char read[16] = {};
    DWORD count = 0;
    EXPECT_TRUE(ReadFile(other, read, sizeof(read), &count, nullptr));
    EXPECT_EQ(std::string(read, count), "ours\r\n");
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(other, "theirs", 6, &written, nullptr));
    CloseHandle(other);
    EXPECT_EQ(wintest::ReadFileBytes(file), "ours\r\ntheirs");
}

TEST(FileWinTest, FileHeldWithoutWriteSharingFails) {
    wintest::TempDirectory directory;
    const std::wstring file = directory.File(L"a.log");
    wintest::WriteFileBytes(file, "old");
    HANDLE holder = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(platform::AppendToTextFile(file, "x\n"));
    CloseHandle(holder);
    EXPECT_EQ(wintest::ReadFileBytes(file), "old");
}

}  // namespace
