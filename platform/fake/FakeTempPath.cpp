#include "FakePlatform.h"
#include "platform/TempPath.h"

namespace platform {

std::uint32_t QueryTempPath(std::uint32_t capacity, wchar_t* buffer) {
    const std::optional<std::wstring>& tempPath = fake::Get().tempPath;
    if (!tempPath) {
        return 0;
    }
    if (tempPath->size() + 1 > capacity) {
        // As GetTempPathW: the size needed, terminator included, and nothing written.
        return static_cast<std::uint32_t>(tempPath->size() + 1);
    }
    tempPath->copy(buffer, tempPath->size());
    buffer[tempPath->size()] = L'\0';
    return static_cast<std::uint32_t>(tempPath->size());
}

}  // namespace platform
