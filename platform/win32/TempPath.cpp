#include "platform/TempPath.h"

#include <windows.h>

// windows.h maps GetTempPath to GetTempPathW; ours is the adapter of that name.
#undef GetTempPath

namespace platform {

std::uint32_t GetTempPath(std::uint32_t capacity, wchar_t* buffer) {
    return ::GetTempPathW(capacity, buffer);
}

}  // namespace platform
