#include "TakeMessages.h"

#include <cstdio>

#include "ProcessNames.h"
#include "ViewerOutput.h"

bool TakeMessages(DebugOutputChannel& channel, sys::Handle stop, const std::wstring& process,
                  DeliveryQueue& queue) {
    ProcessNames names;
    channel.HandBack();
    std::uint32_t error = 0;
    std::uint32_t woken;
    // Data ahead of the stop event: a message written before Ctrl+C is still taken.
    while ((woken = sys::WaitForEither(channel.DataReady(), stop, error)) == 0) {
        TakenMessage message = channel.Take();
        // The writer is named before the buffer is handed back: a writer with more to say is still
        // waiting for it then, whereas one let go first may end before it could be named.
        const bool shown =
            process.empty() || sys::EqualIgnoringCase(names.NameOf(message.processId), process);
        // Writers wait for the buffer only a while (10 s in Wine): hand it back before queueing.
        channel.HandBack();
        if (shown) {
            queue.Push(std::move(message));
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
