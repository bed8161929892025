#pragma once

#include <cstdint>

// windows.h maps GetTempPath to GetTempPathW for Unicode builds; the adapter keeps its own name.
#undef GetTempPath

namespace platform {

// GetTempPathW(capacity, buffer): the length written, 0 on failure.
std::uint32_t GetTempPath(std::uint32_t capacity, wchar_t* buffer);

}  // namespace platform
