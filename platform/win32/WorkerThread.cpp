#include "platform/WorkerThread.h"

#include <windows.h>

#include <utility>

namespace platform {

namespace {

DWORD WINAPI RunWork(void* parameter) {
    // The thread owns its work: the caller may have stopped waiting long ago.
    const auto* work = static_cast<std::function<void()>*>(parameter);
    (*work)();
    delete work;
    return 0;
}

// A worker makes a few calls: a small stack is enough, and cheaper to map.
const SIZE_T kStackReservation = 64 * 1024;

}  // namespace

bool RunOnWorkerThread(std::function<void()> work, std::uint32_t timeoutMilliseconds) {
    auto* owned = new std::function<void()>(std::move(work));
    const HANDLE thread = ::CreateThread(nullptr, kStackReservation, RunWork, owned,
                                         STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (thread == nullptr) {
        delete owned;
        return false;
    }
    const bool ended = ::WaitForSingleObject(thread, timeoutMilliseconds) == WAIT_OBJECT_0;
    ::CloseHandle(thread);
    return ended;
}

}  // namespace platform
