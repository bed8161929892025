#include "DebugOutputListener.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "DebugOutputChannel.h"
#include "DeliveryLines.h"
#include "DeliveryQueue.h"
#include "LineSink.h"
#include "ProcessNames.h"
#include "ViewerOutput.h"

namespace {

constexpr int kRefused = 2;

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

// One thread per channel: takes each message, hands the buffer back at once and queues the
// message; never waits for the output. False when waiting failed.
bool TakeMessages(DebugOutputChannel& channel, HANDLE stop, const std::wstring& process,
                  DeliveryQueue& queue) {
    ProcessNames names;
    // Data ahead of the stop event: a message written before Ctrl+C is still taken.
    const HANDLE events[] = {channel.DataReady(), stop};
    channel.HandBack();
    DWORD woken;
    while ((woken = WaitForMultipleObjects(2, events, FALSE, INFINITE)) == WAIT_OBJECT_0) {
        TakenMessage message = channel.Take();
        // The writer is named before the buffer is handed back: a writer with more to say is still
        // waiting for it then, whereas one let go first may end before it could be named.
        const bool shown =
            process.empty() || CompareStringOrdinal(names.NameOf(message.processId).c_str(), -1,
                                                    process.c_str(), -1, TRUE) == CSTR_EQUAL;
        // Writers wait for the buffer only a while (10 s in Wine): hand it back before queueing.
        channel.HandBack();
        if (shown) {
            queue.Push(std::move(message));
        }
    }
    if (woken == WAIT_FAILED) {
        const DWORD error = GetLastError();
        fwprintf(stderr, L"QMDebugView: stopped listening: %ls (error %lu)\n",
                 SystemMessage(error).c_str(), error);
        SetEvent(stop);
        return false;
    }
    return true;
}

// Everything queued meanwhile goes out in one write.
void WriteDeliveries(DeliveryQueue& queue, bool withTime, LineSink& sink) {
    std::vector<Delivery> batch;
    std::string lines;
    while (queue.PopAll(batch)) {
        lines.clear();
        for (const Delivery& delivery : batch) {
            lines += DeliveryLines(delivery, withTime);
        }
        sink.Write(lines);
    }
}

}  // namespace

int ListenToDebugOutput(const ListenOptions& options) {
    std::wstring problem;
    const std::vector<std::unique_ptr<DebugOutputChannel>> channels =
        OpenChannels(options, SystemNamedObjects(), problem);
    std::unique_ptr<LineSink> sink;
    if (!channels.empty()) {
        sink = OpenLineSink(options, problem);
    }
    if (sink == nullptr) {
        fwprintf(stderr, L"QMDebugView: %ls\n", problem.c_str());
        return kRefused;
    }
    const HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (stop == nullptr) {
        const DWORD error = GetLastError();
        fwprintf(stderr, L"QMDebugView: cannot listen: %ls (error %lu)\n",
                 SystemMessage(error).c_str(), error);
        return kRefused;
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
    return failed ? kRefused : 0;
}
