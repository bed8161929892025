#pragma once

// The fake worker thread runs its work at once, on the caller's thread, under the fake clock.
namespace fake {

// Thrown by a fake call that never returns. The fake worker thread catches it where the real
// thread would stay hanging: the caller then waits out its whole timeout, and the rest of the
// work never runs.
struct NeverReturns {};

struct WorkerThreads {
    bool refuseCreate = false;  // CreateThread fails: StartWorkerThread gives null
    int leftRunning = 0;        // workers whose caller stopped waiting for them
};

struct WorkerThreadState {
    WorkerThreads workerThreads;
};

}  // namespace fake
