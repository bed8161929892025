#pragma once

// The run's debug-output channel. With a debugger attached, every line goes to the debugger.
// Without one, a listener is offered each line, and the waits for it are bounded over the whole
// run: the lines share kListenerBudgetMilliseconds. Once a line has waited all that was left for a
// listener that did not take it, no further line is offered, except the run's closing line, which
// is always offered once, with kClosingAllowanceMilliseconds of its own. So debug output delays a
// run by at most the sum of the two, however many lines it writes and whoever listens.
#include <cstdint>
#include <string>

namespace DebugChannel {

inline constexpr std::uint32_t kListenerBudgetMilliseconds = 9000;
inline constexpr std::uint32_t kClosingAllowanceMilliseconds = 1000;

// Starts a run: the whole budget left, no line refused yet, the closing offer not yet made.
void BeginRun();

// Writes one line: the text, whose outside words its maker scrubbed (SecretScrubber), then CR LF.
void WriteLine(const std::wstring& text);

// Writes the line that ends the run. The first of the run is offered to a listener even after
// the channel stalled, with the allowance on top of what is left of the budget; any later one
// is an ordinary line.
void WriteClosingLine(const std::wstring& text);

}  // namespace DebugChannel
