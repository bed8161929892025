#pragma once

// The thin calls that give a taken message its time and the listener its deadline (see
// SysObjects.h).
#include <cstdint>

#include "TimePrefix.h"

namespace sys {

LocalTime LocalNow();       // GetLocalTime
std::uint64_t TickCount();  // GetTickCount64: ms since the system started
// Sleep, not alertable. Not the C++ library's sleep, which waits on an event of its own: under
// Wine each such wait is a request to the server that every writer of debug output waits on.
void Sleep(std::uint32_t milliseconds);

}  // namespace sys
