// The worker thread of the fake platform: the work runs at once, when it is handed over; a call
// in it that never returns costs the caller its whole timeout on the fake clock.
#include "FakePlatform.h"
#include "platform/WorkerThread.h"

namespace {

// Any non-null value: the fake's workers have no state of their own.
int aWorker;

}  // namespace

namespace platform {

WorkerThread StartWorkerThread() {
    return fake::Get().workerThreads.refuseCreate ? nullptr : &aWorker;
}

bool RunOnWorkerThread(WorkerThread worker, std::function<void()> work,
                       std::uint32_t timeoutMilliseconds) {
    if (worker != &aWorker) {
        return false;
    }
    fake::WorkerThreads& threads = fake::Get().workerThreads;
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
