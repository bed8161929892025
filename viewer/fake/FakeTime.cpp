#include "FakeTime.h"

#include <chrono>
#include <thread>

#include "FakeState.h"
#include "viewer/core/SysTime.h"

using namespace fake;

namespace fakesys {

void LetTimePass(std::uint64_t milliseconds) {
    const auto lock = fake::Lock();
    The().clock += milliseconds;
}

}  // namespace fakesys

namespace sys {

LocalTime LocalNow() {
    const auto lock = fake::Lock();
    // A millisecond further at each call, so that lines can be told apart.
    return LocalTime{2026, 12, 30, 10, 42, 7, The().millisecond++};
}

std::uint64_t TickCount() {
    const auto lock = fake::Lock();
    return The().clock;
}

void Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace sys
