#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Thin wrappers of the Win32 registry calls on HKEY_LOCAL_MACHINE; results are Win32 error codes
// (0 is ERROR_SUCCESS) so callers keep the exact Win32 semantics.
using RegistryKey = void*;

constexpr std::uint32_t kKeyRead = 0x20019;        // KEY_READ
constexpr std::uint32_t kKeyWow64_32Key = 0x0200;  // KEY_WOW64_32KEY
constexpr long kErrorSuccess = 0;                  // ERROR_SUCCESS
constexpr long kErrorFileNotFound = 2;             // ERROR_FILE_NOT_FOUND
constexpr long kErrorMoreData = 234;               // ERROR_MORE_DATA
constexpr std::uint32_t kRegSz = 1;                // REG_SZ
constexpr std::uint32_t kRegExpandSz = 2;          // REG_EXPAND_SZ

// RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey, 0, access, key)
long RegOpenLocalMachineKey(const wchar_t* subKey, std::uint32_t access, RegistryKey* key);
// RegQueryValueExW(key, valueName, nullptr, nullptr, data, dataSize): no type asked for.
long RegQueryValueBytes(RegistryKey key, const wchar_t* valueName, std::uint8_t* data,
                        std::uint32_t* dataSize);
// RegCloseKey(key)
long RegCloseKey(RegistryKey key);

// Reads a REG_SZ or REG_EXPAND_SZ value, the latter with its environment references expanded,
// from the 32-bit view of HKEY_LOCAL_MACHINE. False when the key or value is missing, cannot be
// read, or is not a string.
bool ReadLocalMachineString32(const wchar_t* subKey, const wchar_t* valueName, std::wstring& value);
// The same from HKEY_CURRENT_USER, whose software keys both views share.
bool ReadCurrentUserString(const wchar_t* subKey, const wchar_t* valueName, std::wstring& value);

}  // namespace platform
