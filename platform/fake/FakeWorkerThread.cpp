// The worker thread of the fake platform: the work runs at once; a call in it that never returns
// costs the caller its whole timeout on the fake clock.
#include "FakePlatform.h"
#include "platform/WorkerThread.h"

namespace platform {

bool RunOnWorkerThread(std::function<void()> work, std::uint32_t timeoutMilliseconds) {
    fake::WorkerThreads& threads = fake::Get().workerThreads;
    if (threads.refuseCreate) {
        return false;
    }
    const std::uint64_t start = fake::Get().tickCount;
    try {
        work();
    } catch (const fake::NeverReturns&) {
        fake::Get().tickCount = start + timeoutMilliseconds;
        ++threads.leftRunning;
        return false;
    }
    return true;
}

}  // namespace platform
