#include "platform/Process.h"

#include <windows.h>

namespace platform {

std::uint32_t CurrentProcessId() { return GetCurrentProcessId(); }
std::uint32_t CurrentThreadId() { return GetCurrentThreadId(); }

bool QueryCurrentProcessImageName(wchar_t* buffer, std::uint32_t* size) {
    DWORD length = *size;
    const BOOL ok = QueryFullProcessImageNameW(GetCurrentProcess(), 0, buffer, &length);
    *size = length;
    return ok != FALSE;
}

bool IsCurrentProcessWow64(bool* wow64) {
    BOOL result = FALSE;
    if (!IsWow64Process(GetCurrentProcess(), &result)) {
        return false;
    }
    *wow64 = result != FALSE;
    return true;
}

}  // namespace platform
