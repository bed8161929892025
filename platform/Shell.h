#pragma once

namespace platform {

constexpr int kShowWindow = 5;  // SW_SHOW: activate the window, at its current size and position

// ShellExecuteW(nullptr, verb, file, nullptr, nullptr, showMode); the result is not reported
// because starting the target is all that is asked of it.
void ShellExecuteFile(const wchar_t* verb, const wchar_t* file, int showMode);

}  // namespace platform
