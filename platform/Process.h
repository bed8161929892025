#pragma once

#include <cstdint>

namespace platform {

std::uint32_t CurrentProcessId();  // GetCurrentProcessId
std::uint32_t CurrentThreadId();   // GetCurrentThreadId

// QueryFullProcessImageNameW(GetCurrentProcess(), 0, buffer, size): size is the capacity in UTF-16
// units on entry and the path's length on success.
bool QueryCurrentProcessImageName(wchar_t* buffer, std::uint32_t* size);

// IsWow64Process(GetCurrentProcess(), wow64)
bool IsCurrentProcessWow64(bool* wow64);

}  // namespace platform
