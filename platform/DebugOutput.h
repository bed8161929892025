#pragma once

#include <cstdint>
#include <string>

namespace platform {

// IsDebuggerPresent()
bool IsDebuggerPresent();

// OutputDebugStringW of the text followed by CR LF: with a debugger attached, the debugger takes
// it before the call returns.
void WriteDebugLineToDebugger(const std::wstring& text);

enum class ListenerHandOver {
    Taken,       // the listener's buffer held the line when the call returned
    NoListener,  // no listener's objects exist: returned at once
    TimedOut,    // the listener did not hand its buffer over within the time given
};

struct ListenerOffer {
    ListenerHandOver result;
    std::uint32_t waitedMilliseconds;
};

// What OutputDebugStringW does for a listener when no debugger is attached, with its waits
// bounded by timeoutMilliseconds in all: the text followed by CR LF, narrowed to the ANSI code
// page as OutputDebugStringW narrows it, is handed over under the "DBWinMutex" mutex through the
// "DBWIN_BUFFER" mapping (the process id, then the text and a zero) once "DBWIN_BUFFER_READY" is
// set, and "DBWIN_DATA_READY" is set after it. A line longer than the buffer's 4091 bytes goes in
// as many messages as it needs (CutIntoDebugMessages), in one turn and within the one timeout;
// TimedOut when any of them was not taken in time, those before it having been taken.
ListenerOffer OfferDebugLineToListener(const std::wstring& text, std::uint32_t timeoutMilliseconds);

}  // namespace platform
