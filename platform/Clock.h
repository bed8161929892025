#pragma once

#include <ctime>

namespace platform {

// The current calendar time converted by the C library's local-time conversion (time zone and
// daylight saving included), copied into local. False when the conversion fails.
bool CurrentLocalTime(std::tm& local);

}  // namespace platform
