#include "DebugChannel.h"

#include <algorithm>
#include <atomic>

#include "platform/DebugOutput.h"

namespace {

// The run's state: the main thread writes, and the last-chance handler may write from another.
std::atomic<std::uint32_t> budgetLeft{DebugChannel::kListenerBudgetMilliseconds};
std::atomic<bool> stalled{false};
std::atomic<bool> closingOffered{false};

void Charge(std::uint32_t waited) {
    std::uint32_t left = budgetLeft.load();
    while (!budgetLeft.compare_exchange_weak(left, left - std::min(left, waited))) {
    }
}

// A listener that did not take the line in the time it was given has stopped taking: later lines
// would only wait as long again.
void Offer(const std::wstring& text, std::uint32_t timeoutMilliseconds) {
    const platform::ListenerOffer offer =
        platform::OfferDebugLineToListener(text, timeoutMilliseconds);
    Charge(offer.waitedMilliseconds);
    if (offer.result == platform::ListenerHandOver::TimedOut) {
        stalled = true;
    }
}

}  // namespace

namespace DebugChannel {

void BeginRun() {
    budgetLeft = kListenerBudgetMilliseconds;
    stalled = false;
    closingOffered = false;
}

void WriteLine(const std::wstring& text) {
    if (platform::IsDebuggerPresent()) {
        platform::WriteDebugLineToDebugger(text);
    } else if (!stalled) {
        Offer(text, budgetLeft);
    }
}

void WriteClosingLine(const std::wstring& text) {
    if (platform::IsDebuggerPresent() || closingOffered.exchange(true)) {
        WriteLine(text);
        return;
    }
    Offer(text, (stalled ? 0 : budgetLeft.load()) + kClosingAllowanceMilliseconds);
}

}  // namespace DebugChannel
