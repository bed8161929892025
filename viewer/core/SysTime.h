#pragma once

// The thin calls that give a taken message its time and the listener its deadline (see
// SysObjects.h).
#include <cstdint>

#include "TimePrefix.h"

namespace sys {

LocalTime LocalNow();       // GetLocalTime
std::uint64_t TickCount();  // GetTickCount64: ms since the system started

}  // namespace sys
