#include "log/DebugChannel.h"

#include <algorithm>
#include <atomic>

#include "log/SecretScrubber.h"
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

void WriteScrubbedLine(const std::wstring& line) {
    if (platform::IsDebuggerPresent()) {
        platform::WriteDebugLineToDebugger(line);
    } else if (!stalled) {
        Offer(line, budgetLeft);
    }
}

}  // namespace

namespace DebugChannel {

void BeginRun() {
    budgetLeft = kListenerBudgetMilliseconds;
    stalled = false;
    closingOffered = false;
}

// A line that holds no secret, the common case, goes out without a copy.
void WriteLine(const std::wstring& text) {
    if (SecretScrubber::Hides(text)) {
        WriteScrubbedLine(SecretScrubber::Scrub(text));
    } else {
        WriteScrubbedLine(text);
    }
}

void WriteClosingLine(const std::wstring& text) {
    if (platform::IsDebuggerPresent() || closingOffered.exchange(true)) {
        WriteLine(text);
        return;
    }
    Offer(SecretScrubber::Scrub(text),
          (stalled ? 0 : budgetLeft.load()) + kClosingAllowanceMilliseconds);
}

}  // namespace DebugChannel
