#pragma once

// QMDebugView --listen: takes the debug output of every process of the logon session (with
// --global also of services and session 0) that writes it without a debugger, through the shared
// buffer that OutputDebugString fills when no debugger takes the message. One thread takes the
// messages of each channel, another writes them; the main thread waits for the time or Ctrl+C.
#include <cstdint>

#include "ListenOptions.h"

// Listens until the time is up or Ctrl+C stops it, writes what it has taken, then returns 0;
// returns 2 when another listener owns a buffer, a buffer or the output file cannot be set up, the
// Global\ objects are refused, or waiting for a message failed.
int ListenToDebugOutput(const ListenOptions& options);

// How long the main thread waits, in ms, at the tick count now, for the deadline (0: none);
// sys::kWaitForever without one.
std::uint32_t RemainingWait(std::uint64_t deadline, std::uint64_t now);
