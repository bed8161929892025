#include "TakeMessages.h"

#include <cstdio>

#include "ProcessNames.h"
#include "SysTime.h"
#include "ViewerOutput.h"

namespace {

// While messages keep coming, the buffer is handed back and the next message waited for in one
// call, and the stop event is looked at only this often: each call is a request to Wine's server,
// which every writer's own requests queue behind.
constexpr std::uint64_t kStopLookMs = 50;

}  // namespace

bool TakeMessages(DebugOutputChannel& channel, sys::Handle stop, const std::wstring& process,
                  DeliveryQueue& queue) {
    ProcessNames names;
    const auto take = [&] {
        TakenMessage message = channel.Take();
        // The writer is named before the buffer is handed back: a writer with more to say is still
        // waiting for it then, whereas one let go first may end before it could be named.
        if (process.empty() || sys::EqualIgnoringCase(names.NameOf(message.processId), process)) {
            queue.Push(std::move(message));  // never waits: writers wait for the buffer meanwhile
        }
    };
    channel.HandBack();
    std::uint32_t error = 0;
    std::uint32_t woken = sys::kWaitTimeout;  // the first look at stop is due at once
    std::uint64_t lookedAt = 0;
    for (;;) {
        if (woken == sys::kWaitTimeout) {
            // A message already in the buffer when the stop is seen was written before it. The
            // buffer is left free: a writer waiting for it would wait 10 s.
            if (sys::WaitForSignal(stop, 0)) {
                if (sys::WaitForSignal(channel.DataReady(), 0)) {
                    take();
                    channel.HandBack();
                }
                return true;
            }
            // Data ahead of the stop event: a message written before Ctrl+C is still taken.
            woken = sys::WaitForEither(channel.DataReady(), stop, error);
            lookedAt = sys::TickCount();
        }
        if (woken != 0) {
            break;
        }
        take();
        const std::uint64_t sinceLook = sys::TickCount() - lookedAt;
        if (sinceLook >= kStopLookMs) {
            channel.HandBack();
            woken = sys::kWaitTimeout;
        } else {
            woken =
                channel.HandBackAndWait(static_cast<std::uint32_t>(kStopLookMs - sinceLook), error);
        }
    }
    if (woken == sys::kWaitFailed) {
        fwprintf(stderr, L"QMDebugView: stopped listening: %ls (error %lu)\n",
                 SystemMessage(error).c_str(), static_cast<unsigned long>(error));
        sys::Signal(stop);
        return false;
    }
    return true;
}
