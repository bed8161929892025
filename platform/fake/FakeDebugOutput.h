#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fake {

struct DebugOffer {
    std::string text;  // UTF-8
    std::uint32_t timeoutMilliseconds;
};

// The debug-output channel. An attached debugger takes every line at once. Without one, the
// listener takes a line offered to it debugListenerTakesAfter milliseconds later, or never
// (stalled) when that is empty; debugListenerPresent false: no listener's objects exist. Lines
// taken are Channel::Debug events; debugOffers holds every offer to the listener.
struct DebugOutputState {
    bool debuggerPresent = false;
    bool debugListenerPresent = true;
    std::optional<std::uint32_t> debugListenerTakesAfter = 0;
    std::vector<DebugOffer> debugOffers;
    bool echoDebugToStderr = false;
};

}  // namespace fake
