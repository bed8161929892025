#pragma once

#include <cstdint>

namespace platform {

// GetTempPathW(capacity, buffer): the length written, 0 on failure.
std::uint32_t QueryTempPath(std::uint32_t capacity, wchar_t* buffer);

}  // namespace platform
