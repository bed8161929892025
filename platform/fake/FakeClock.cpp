#include "FakePlatform.h"
#include "platform/Clock.h"

namespace platform {

using fake::Get;

bool CurrentLocalTime(std::tm& local) {
    if (Get().localTime && !Get().refuseLocalTime) {
        local = *Get().localTime;
        return true;
    }
    const std::time_t now = std::time(nullptr);
    const std::tm* converted = std::localtime(&now);
    if (Get().refuseLocalTime || converted == nullptr) {
        return false;
    }
    local = *converted;
    return true;
}

std::uint64_t TickCountMs() { return Get().tickCount; }

void SleepMs(std::uint32_t milliseconds) {
    Get().tickCount += milliseconds;
    if (Get().onSleep) {
        Get().onSleep();
    }
}

}  // namespace platform
