#include "platform/Registry.h"

#include <windows.h>

#include <vector>

namespace platform {

static_assert(kKeyRead == KEY_READ);
static_assert(kKeyWow64_32Key == KEY_WOW64_32KEY);
static_assert(kErrorSuccess == ERROR_SUCCESS);
static_assert(kErrorFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(kErrorMoreData == ERROR_MORE_DATA);
static_assert(kRegSz == REG_SZ);
static_assert(kRegExpandSz == REG_EXPAND_SZ);

long RegOpenLocalMachineKey(const wchar_t* subKey, std::uint32_t access, RegistryKey* key) {
    HKEY opened = nullptr;
    const LONG result = ::RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, access, &opened);
    *key = opened;
    return result;
}

long RegQueryValueBytes(RegistryKey key, const wchar_t* valueName, std::uint8_t* data,
                        std::uint32_t* dataSize) {
    DWORD size = *dataSize;
    const LONG result =
        ::RegQueryValueExW(static_cast<HKEY>(key), valueName, nullptr, nullptr, data, &size);
    *dataSize = size;
    return result;
}

long RegCloseKey(RegistryKey key) { return ::RegCloseKey(static_cast<HKEY>(key)); }

namespace {

bool ReadString(HKEY root, REGSAM access, const wchar_t* subKey, const wchar_t* valueName,
                std::wstring& value) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, subKey, 0, access, &key) != ERROR_SUCCESS) {
        return false;
    }
    // RegGetValueW expands REG_EXPAND_SZ and guarantees the terminator; the value may grow between
    // the size query and the read, hence the loop. RRF_RT_REG_SZ admits expanded REG_EXPAND_SZ
    // data as well; asking for RRF_RT_REG_EXPAND_SZ without RRF_NOEXPAND is refused outright.
    const DWORD flags = RRF_RT_REG_SZ;
    LONG result = ERROR_MORE_DATA;
    std::vector<wchar_t> buffer;
    while (result == ERROR_MORE_DATA) {
        DWORD size = 0;
        result = ::RegGetValueW(key, nullptr, valueName, flags, nullptr, nullptr, &size);
        if (result != ERROR_SUCCESS) {
            break;
        }
        buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
        size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        result = ::RegGetValueW(key, nullptr, valueName, flags, nullptr, buffer.data(), &size);
    }
    ::RegCloseKey(key);
    if (result != ERROR_SUCCESS) {
        return false;
    }
    value.assign(buffer.data());
    return true;
}

}  // namespace

bool ReadLocalMachineString32(const wchar_t* subKey, const wchar_t* valueName,
                              std::wstring& value) {
    return ReadString(HKEY_LOCAL_MACHINE, KEY_READ | KEY_WOW64_32KEY, subKey, valueName, value);
}

bool ReadCurrentUserString(const wchar_t* subKey, const wchar_t* valueName, std::wstring& value) {
    return ReadString(HKEY_CURRENT_USER, KEY_READ, subKey, valueName, value);
}

}  // namespace platform
