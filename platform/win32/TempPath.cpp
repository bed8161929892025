#include "platform/TempPath.h"

#include <windows.h>

namespace platform {

std::uint32_t QueryTempPath(std::uint32_t capacity, wchar_t* buffer) {
    return ::GetTempPathW(capacity, buffer);
}

}  // namespace platform
