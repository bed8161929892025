#include "platform/Shell.h"

#include <windows.h>
#include <shellapi.h>

// shellapi.h maps ShellExecute to ShellExecuteW; ours is the adapter of that name.
#undef ShellExecute

namespace platform {

void ShellExecute(const wchar_t* verb, const wchar_t* file, int showMode) {
    ::ShellExecuteW(nullptr, verb, file, nullptr, nullptr, showMode);
}

}  // namespace platform
