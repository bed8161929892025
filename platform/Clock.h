#pragma once

#include <cstdint>
#include <ctime>

namespace platform {

// The current calendar time converted by the C library's local-time conversion (time zone and
// daylight saving included), copied into local. False when the conversion fails.
bool CurrentLocalTime(std::tm& local);

std::uint64_t TickCountMs();               // GetTickCount64: milliseconds since the system started
void SleepMs(std::uint32_t milliseconds);  // Sleep

}  // namespace platform
