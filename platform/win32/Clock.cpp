#include "platform/Clock.h"

#include <windows.h>

namespace platform {

bool CurrentLocalTime(std::tm& local) {
    const std::time_t now = std::time(nullptr);
    const std::tm* converted = std::localtime(&now);  // shared: copied before anyone else asks
    if (converted == nullptr) {
        return false;
    }
    local = *converted;
    return true;
}

std::uint64_t TickCountMs() { return GetTickCount64(); }

void SleepMs(std::uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace platform
