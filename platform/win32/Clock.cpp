#include "platform/Clock.h"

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

}  // namespace platform
