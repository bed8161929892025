// What a test leaves in its slot's prefix must not trouble a later one: a temporary directory
// never takes a name a leftover may hold, and a FIFO that a test made goes with its directory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WinTestSupport.h"

namespace {

// What an earlier test process with this process id would have left under the names it once
// used (qmtest-<process id>-<counter>): a directory that cannot be removed, since a file in it is
// held open without leave to delete it.
class Leftover {
public:
    explicit Leftover(const std::wstring& path) : m_path(path) {
        CreateDirectoryW(m_path.c_str(), nullptr);
        m_file = CreateFileW((m_path + L"\\held").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             0, nullptr);
    }
    ~Leftover() {
        CloseHandle(m_file);
        DeleteFileW((m_path + L"\\held").c_str());
        RemoveDirectoryW(m_path.c_str());
    }
    Leftover(const Leftover&) = delete;
    Leftover& operator=(const Leftover&) = delete;
    bool Held() const { return m_file != INVALID_HANDLE_VALUE; }
    bool StillThere() const { return wintest::FileExists(m_path + L"\\held"); }

private:
    std::wstring m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
};

TEST(TempDirectoryTest, LeftoversUnderNamesMadeFromThisProcessIdDoNotStopANewOne) {
    wchar_t temp[MAX_PATH + 1] = {};
    ASSERT_NE(GetTempPathW(MAX_PATH + 1, temp), 0u);
    std::vector<std::unique_ptr<Leftover>> leftovers;
    for (int counter = 1; counter <= 8; ++counter) {
        leftovers.push_back(std::make_unique<Leftover>(std::wstring(temp) + L"qmtest-" +
                                                       std::to_wstring(GetCurrentProcessId()) +
                                                       L"-" + std::to_wstring(counter)));
        ASSERT_TRUE(leftovers.back()->Held()) << GetLastError();
    }
    for (int i = 0; i < 8; ++i) {
        const wintest::TempDirectory directory;
        EXPECT_TRUE(wintest::FileExists(directory.Path()));
        EXPECT_FALSE(wintest::FileExists(directory.File(L"held"))) << "a leftover was taken";
    }
    for (const auto& leftover : leftovers) {
        EXPECT_TRUE(leftover->StillThere()) << "a leftover was not ours to remove";
    }
}

TEST(TempDirectoryTest, DirectoryWithAFifoInItIsGoneAtTheEnd) {
    if (!wintest::UnderWine()) {
        GTEST_SKIP() << "a FIFO needs Wine's start /unix and mkfifo";
    }
    std::wstring path;
    {
        const wintest::TempDirectory directory;
        path = directory.Path();
        const wintest::UnixFifo fifo(directory.File(L"Legacy.log"));
        ASSERT_TRUE(fifo.Made());
        ASSERT_TRUE(wintest::Listed(directory.File(L"Legacy.log")));
    }
    EXPECT_FALSE(wintest::Listed(path)) << "left in the slot's temporary directory";
}

}  // namespace
