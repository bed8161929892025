#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace fake {

struct RegistryValue {
    std::vector<std::uint8_t> data;  // raw bytes, as RegQueryValueExW would hand them out
    std::uint32_t type = platform::kRegSz;
};

// A string value: UTF-16 with its terminating zero, REG_SZ unless told.
RegistryValue StringValue(const std::wstring& text, std::uint32_t type = platform::kRegSz);

struct RegistryState {
    // The 32-bit view, the only one this 32-bit program reads: keys, then their values.
    std::map<std::wstring, std::map<std::wstring, RegistryValue>> registry;
    // HKEY_CURRENT_USER, whose software keys both views share.
    std::map<std::wstring, std::map<std::wstring, RegistryValue>> currentUserRegistry;
    int openKeys = 0;              // opened and not yet closed
    std::uint32_t lastAccess = 0;  // access rights of the last RegOpenLocalMachineKey
};

}  // namespace fake
