#include "DebugOutputListener.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "DebugOutputChannel.h"
#include "DeliveryQueue.h"
#include "DeliveryWriter.h"
#include "LineSink.h"
#include "TakeMessages.h"
#include "ViewerCommand.h"
#include "ViewerOutput.h"

namespace {

HANDLE s_stop = nullptr;

// The first Ctrl+C stops the listener, which still writes what it has taken; a second one ends
// it at once (an output that never moves again would otherwise keep it).
BOOL WINAPI StopOnCtrlC(DWORD event) {
    if (event != CTRL_C_EVENT || WaitForSingleObject(s_stop, 0) == WAIT_OBJECT_0) {
        return FALSE;
    }
    SetEvent(s_stop);
    return TRUE;
}

DWORD RemainingWait(ULONGLONG deadline) {
    if (deadline == 0) {
        return INFINITE;
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) {
        return 0;
    }
    const ULONGLONG remaining = deadline - now;
    return remaining < INFINITE ? static_cast<DWORD>(remaining) : INFINITE - 1;
}

}  // namespace

int ListenToDebugOutput(const ListenOptions& options) {
    std::wstring problem;
    const std::vector<std::unique_ptr<DebugOutputChannel>> channels =
        OpenChannels(options, problem);
    std::unique_ptr<LineSink> sink;
    if (!channels.empty()) {
        sink = OpenLineSink(options, problem);
    }
    if (sink == nullptr) {
        fwprintf(stderr, L"QMDebugView: %ls\n", problem.c_str());
        return kRefusedExitCode;
    }
    const HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (stop == nullptr) {
        const DWORD error = GetLastError();
        fwprintf(stderr, L"QMDebugView: cannot listen: %ls (error %lu)\n",
                 SystemMessage(error).c_str(), error);
        return kRefusedExitCode;
    }
    s_stop = stop;
    SetConsoleCtrlHandler(StopOnCtrlC, TRUE);

    const ULONGLONG deadline = options.seconds != 0 ? GetTickCount64() + options.seconds * 1000 : 0;
    DeliveryQueue queue;
    std::thread writer(WriteDeliveries, std::ref(queue), options.time, std::ref(*sink));
    std::atomic<bool> failed{false};
    std::vector<std::thread> takers;
    for (const auto& channel : channels) {
        takers.emplace_back([&, channelPtr = channel.get()] {
            if (!TakeMessages(*channelPtr, stop, options.process, queue)) {
                failed = true;
            }
        });
    }
    WaitForSingleObject(stop, RemainingWait(deadline));
    SetEvent(stop);
    for (std::thread& taker : takers) {
        taker.join();
    }
    queue.Close();
    writer.join();
    SetConsoleCtrlHandler(StopOnCtrlC, FALSE);
    s_stop = nullptr;
    CloseHandle(stop);
    return failed ? kRefusedExitCode : 0;
}
