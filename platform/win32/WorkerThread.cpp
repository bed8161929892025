#include "platform/WorkerThread.h"

#include <windows.h>

#include <utility>

namespace platform {

namespace {

// What the thread owns: its work, and its own handles of the two events.
struct Worker {
    std::function<void()> work;
    HANDLE given;
    HANDLE done;
};

// What the caller holds: the thread's Worker, to put the work in before it signals, and the
// caller's own handles of the events, which stay valid whenever the thread closes its own.
struct CallerSide {
    Worker* worker;
    HANDLE given;
    HANDLE done;
};

// A worker makes a few calls: a small stack is enough, and cheaper to map.
const SIZE_T kStackReservation = 64 * 1024;

DWORD WINAPI RunWork(void* parameter) {
    auto* worker = static_cast<Worker*>(parameter);
    ::WaitForSingleObject(worker->given, INFINITE);
    worker->work();
    ::SetEvent(worker->done);
    ::CloseHandle(worker->given);
    ::CloseHandle(worker->done);
    delete worker;
    return 0;
}

HANDLE Duplicate(HANDLE handle) {
    HANDLE copy = nullptr;
    const HANDLE process = ::GetCurrentProcess();
    return ::DuplicateHandle(process, handle, process, &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)
               ? copy
               : nullptr;
}

void CloseAll(const CallerSide& side) {
    for (const HANDLE handle : {side.worker->given, side.worker->done, side.given, side.done}) {
        if (handle != nullptr) {
            ::CloseHandle(handle);
        }
    }
}

}  // namespace

WorkerThread StartWorkerThread() {
    auto* worker = new Worker{{},
                              ::CreateEventW(nullptr, FALSE, FALSE, nullptr),
                              ::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    auto* side = new CallerSide{worker, Duplicate(worker->given), Duplicate(worker->done)};
    const HANDLE thread = side->given != nullptr && side->done != nullptr
                              ? ::CreateThread(nullptr, kStackReservation, RunWork, worker,
                                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr)
                              : nullptr;
    if (thread == nullptr) {
        CloseAll(*side);
        delete worker;
        delete side;
        return nullptr;
    }
    ::CloseHandle(thread);
    return side;
}

bool RunOnWorkerThread(WorkerThread worker, std::function<void()> work,
                       std::uint32_t timeoutMilliseconds) {
    if (worker == nullptr) {
        return false;
    }
    auto* side = static_cast<CallerSide*>(worker);
    // The event orders this store before the thread's read of it.
    side->worker->work = std::move(work);
    ::SetEvent(side->given);
    const bool ended = ::WaitForSingleObject(side->done, timeoutMilliseconds) == WAIT_OBJECT_0;
    ::CloseHandle(side->given);
    ::CloseHandle(side->done);
    delete side;
    return ended;
}

}  // namespace platform
