#include "DebugOutputListener.h"

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "DebugOutputChannel.h"
#include "DeliveryQueue.h"
#include "DeliveryWriter.h"
#include "LineSink.h"
#include "SysConsole.h"
#include "SysTime.h"
#include "TakeMessages.h"
#include "ViewerCommand.h"
#include "ViewerOutput.h"

namespace {

sys::Handle s_stop = nullptr;

// The first Ctrl+C stops the listener, which still writes what it has taken; a second one is
// passed on and ends it at once (an output that never moves again would otherwise keep it).
bool StopOnCtrlC() {
    if (sys::WaitForSignal(s_stop, 0)) {
        return false;
    }
    sys::Signal(s_stop);
    return true;
}

}  // namespace

std::uint32_t RemainingWait(std::uint64_t deadline, std::uint64_t now) {
    if (deadline == 0) {
        return sys::kWaitForever;
    }
    if (now >= deadline) {
        return 0;
    }
    const std::uint64_t remaining = deadline - now;
    return remaining < sys::kWaitForever ? static_cast<std::uint32_t>(remaining)
                                         : sys::kWaitForever - 1;
}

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
    std::uint32_t error = 0;
    const sys::Handle stop = sys::CreateStopEvent(error);
    if (stop == nullptr) {
        fwprintf(stderr, L"QMDebugView: cannot listen: %ls (error %lu)\n",
                 SystemMessage(error).c_str(), static_cast<unsigned long>(error));
        return kRefusedExitCode;
    }
    s_stop = stop;
    sys::OnCtrlC(StopOnCtrlC);

    const std::uint64_t deadline =
        options.seconds != 0 ? sys::TickCount() + options.seconds * 1000 : 0;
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
    // A wait ends after at most 49 days: it is begun again until the deadline.
    while (!sys::WaitForSignal(stop, RemainingWait(deadline, sys::TickCount())) &&
           (deadline == 0 || sys::TickCount() < deadline)) {
    }
    sys::Signal(stop);
    for (std::thread& taker : takers) {
        taker.join();
    }
    queue.Close();
    writer.join();
    sys::OnCtrlC(nullptr);
    s_stop = nullptr;
    sys::Close(stop);
    return failed ? kRefusedExitCode : 0;
}
