#pragma once

#include <cstdint>
#include <functional>

namespace platform {

// A thread that waits for one piece of work. It is started early, so that its start-up runs
// beside the caller's own work rather than in the caller's wait.
using WorkerThread = void*;

// CreateThread for a worker that waits (WaitForSingleObject) until it is handed its work; null
// when no thread could be made.
WorkerThread StartWorkerThread();

// Hands work to worker (SetEvent), then WaitForSingleObject on the worker's "done" event for at
// most timeoutMilliseconds. True when the work returned within the time. A worker takes one piece
// of work and then ends; the caller's handle is spent either way. A worker that has not returned
// in time is left running: it owns work (and whatever work holds) until it ends or the process
// does. A null worker runs nothing and gives false.
bool RunOnWorkerThread(WorkerThread worker, std::function<void()> work,
                       std::uint32_t timeoutMilliseconds);

}  // namespace platform
