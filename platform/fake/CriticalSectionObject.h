#pragma once

#include <mutex>

namespace platform {
struct CriticalSectionObject {
    std::mutex mutex;
};
}  // namespace platform
