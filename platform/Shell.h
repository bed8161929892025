#pragma once

// shellapi.h maps ShellExecute to ShellExecuteW for Unicode builds; the adapter keeps its own name.
#undef ShellExecute

namespace platform {

// ShellExecuteW(nullptr, verb, file, nullptr, nullptr, showMode); the result is not reported
// because starting the target is all that is asked of it.
void ShellExecute(const wchar_t* verb, const wchar_t* file, int showMode);

}  // namespace platform
