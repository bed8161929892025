// The real worker thread: it runs the work it is handed, and a caller waits for it no longer than
// the timeout, leaving a worker that does not return behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>

#include "platform/WorkerThread.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

TEST(WorkerThreadTest, RunsTheWorkItIsHandedAndSaysSo) {
    std::atomic<DWORD> ranOn{0};
    const platform::WorkerThread worker = platform::StartWorkerThread();
    ASSERT_NE(worker, nullptr);
    EXPECT_TRUE(platform::RunOnWorkerThread(
        worker, [&ranOn] { ranOn = GetCurrentThreadId(); }, wintest::kStuckMs));
    EXPECT_NE(ranOn.load(), 0u);
    EXPECT_NE(ranOn.load(), GetCurrentThreadId()) << "on a thread of its own";
}

TEST(WorkerThreadTest, CallerStopsWaitingAtTheTimeoutAndTheWorkerGoesOnAlone) {
    // The work waits until the test lets it go: a call that has not returned.
    const auto release =
        std::shared_ptr<void>(CreateEventW(nullptr, TRUE, FALSE, nullptr), CloseHandle);
    const auto finished =
        std::shared_ptr<void>(CreateEventW(nullptr, TRUE, FALSE, nullptr), CloseHandle);
    const platform::WorkerThread worker = platform::StartWorkerThread();
    ASSERT_NE(worker, nullptr);
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(platform::RunOnWorkerThread(
        worker,
        [release, finished] {
            WaitForSingleObject(release.get(), INFINITE);
            SetEvent(finished.get());
        },
        200));
    const ULONGLONG waited = GetTickCount64() - start;
    // GetTickCount64 moves in steps of up to 16 ms on Windows.
    EXPECT_GE(waited, 200u - 16u) << "the timeout is waited out";
    EXPECT_LT(waited, 200u + wintest::kStuckMs) << "and no longer than that";
    // The worker still owns its work: let it finish, so that nothing is left behind.
    SetEvent(release.get());
    EXPECT_EQ(WaitForSingleObject(finished.get(), wintest::kStuckMs), WAIT_OBJECT_0);
}

TEST(WorkerThreadTest, NoWorkerRunsNothing) {
    bool ran = false;
    EXPECT_FALSE(platform::RunOnWorkerThread(
        nullptr, [&ran] { ran = true; }, 0));
    EXPECT_FALSE(ran);
}

}  // namespace
