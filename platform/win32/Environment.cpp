#include "platform/Environment.h"

#include <windows.h>

namespace platform {

bool ReadEnvironmentVariable(const wchar_t* name, std::wstring& value) {
    // The variable may change between the size query and the read, hence the loop.
    for (DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0); size != 0;) {
        std::wstring buffer(size, L'\0');
        const DWORD length = ::GetEnvironmentVariableW(name, buffer.data(), size);
        if (length == 0) {
            return false;  // empty, or removed meanwhile
        }
        if (length < size) {
            value.assign(buffer.data(), length);
            return true;
        }
        size = length;
    }
    return false;
}

}  // namespace platform
