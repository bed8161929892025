#include "platform/Shell.h"

#include <windows.h>

#include <shellapi.h>  // needs windows.h first

namespace platform {

static_assert(kShowWindow == SW_SHOW);

void ShellExecuteFile(const wchar_t* verb, const wchar_t* file, int showMode) {
    ::ShellExecuteW(nullptr, verb, file, nullptr, nullptr, showMode);
}

}  // namespace platform
