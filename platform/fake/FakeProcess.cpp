#include "FakePlatform.h"
#include "platform/Process.h"

namespace platform {

using fake::Get;

std::uint32_t CurrentProcessId() { return Get().processId; }
std::uint32_t CurrentThreadId() { return Get().threadId; }

bool QueryCurrentProcessImageName(wchar_t* buffer, std::uint32_t* size) {
    if (!Get().imagePath || Get().imagePath->size() + 1 > *size) {
        return false;
    }
    Get().imagePath->copy(buffer, Get().imagePath->size());
    buffer[Get().imagePath->size()] = L'\0';
    *size = static_cast<std::uint32_t>(Get().imagePath->size());
    return true;
}

bool IsCurrentProcessWow64(bool* wow64) {
    if (!Get().wow64) {
        return false;
    }
    *wow64 = *Get().wow64;
    return true;
}

}  // namespace platform
