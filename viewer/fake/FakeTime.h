#pragma once

// The fake of SysTime.h: a clock that moves only when a test says so. Sleep gives the other threads
// their time as Windows does, in real time, and leaves that clock alone: a deadline passes only
// when a test says so.
#include <cstdint>

namespace fakesys {

void LetTimePass(std::uint64_t milliseconds);

}  // namespace fakesys
