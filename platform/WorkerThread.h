#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// CreateThread for work, then WaitForSingleObject on the thread for at most timeoutMilliseconds
// and CloseHandle. True when the thread ended within the time. A thread that has not is left
// running: it owns work (and whatever work holds) until it ends or the process does. False too
// when no thread could be made; work has not run then.
bool RunOnWorkerThread(std::function<void()> work, std::uint32_t timeoutMilliseconds);

}  // namespace platform
