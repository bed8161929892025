#pragma once

namespace platform {

constexpr int kShowWindow = 5;  // SW_SHOW: activate the window, at its current size and position

// ShellExecuteW(nullptr, verb, file, nullptr, nullptr, showMode), with the shell loaded from the
// system directory by this first call; the result is not reported because starting the target is
// all that is asked of it, and a shell that cannot be loaded is a shell that could not open it.
void ShellExecuteFile(const wchar_t* verb, const wchar_t* file, int showMode);

}  // namespace platform
