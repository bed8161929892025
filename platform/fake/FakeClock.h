#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

namespace fake {

struct ClockState {
    std::optional<std::tm> localTime;  // what CurrentLocalTime gives; unset: the real clock's
    bool refuseLocalTime = false;      // CurrentLocalTime fails as a refused conversion does
    // Time that only SleepMs moves on; after it has, onSleep runs: the steps that other writers
    // and holders of the log take meanwhile.
    std::uint64_t tickCount = 1000000;
    std::function<void()> onSleep;
};

}  // namespace fake
