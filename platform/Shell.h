#pragma once

#include <cstdint>

namespace platform {

constexpr int kShowWindow = 5;  // SW_SHOW: activate the window, at its current size and position

// ShellExecuteW(nullptr, verb, file, nullptr, nullptr, showMode), with the shell loaded from the
// system directory by this first call. Returns what ShellExecuteW returned, as a number: above 32
// when the shell opened the file, else its error (0, an ERROR_* or SE_ERR_* value);
// SE_ERR_DLLNOTFOUND (32) when the shell itself cannot be loaded, which is its own answer for a
// library it cannot find.
std::intptr_t ShellExecuteFile(const wchar_t* verb, const wchar_t* file, int showMode);

}  // namespace platform
