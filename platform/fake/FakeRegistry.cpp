#include <cstring>

#include "FakePlatform.h"
#include "platform/Registry.h"

namespace fake {
namespace {

struct RegistryHandle {
    std::wstring subKey;
};

}  // namespace

RegistryValue StringValue(const std::wstring& text, std::uint32_t type) {
    RegistryValue value{{}, type};
    for (const wchar_t unit : text) {
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    }
    value.data.insert(value.data.end(), {0, 0});
    return value;
}

}  // namespace fake

namespace platform {

using fake::Get;

long RegOpenLocalMachineKey(const wchar_t* subKey, std::uint32_t access, RegistryKey* key) {
    Get().lastAccess = access;
    if (Get().registry.count(subKey) == 0) {
        return kErrorFileNotFound;
    }
    ++Get().openKeys;
    *key = new fake::RegistryHandle{subKey};
    return kErrorSuccess;
}

long RegQueryValueBytes(RegistryKey key, const wchar_t* valueName, std::uint8_t* data,
                        std::uint32_t* dataSize) {
    const auto& values = Get().registry[static_cast<fake::RegistryHandle*>(key)->subKey];
    const auto found = values.find(valueName);
    if (found == values.end()) {
        return kErrorFileNotFound;
    }
    const auto& bytes = found->second.data;
    if (data == nullptr) {  // as Windows: a size query, which succeeds
        *dataSize = static_cast<std::uint32_t>(bytes.size());
        return kErrorSuccess;
    }
    if (bytes.size() > *dataSize) {
        *dataSize = static_cast<std::uint32_t>(bytes.size());
        return kErrorMoreData;
    }
    if (!bytes.empty()) {  // an empty vector may hold no buffer at all
        std::memcpy(data, bytes.data(), bytes.size());
    }
    *dataSize = static_cast<std::uint32_t>(bytes.size());
    return kErrorSuccess;
}

long RegCloseKey(RegistryKey key) {
    --Get().openKeys;
    delete static_cast<fake::RegistryHandle*>(key);
    return kErrorSuccess;
}

namespace {

bool ReadString(const std::map<std::wstring, std::map<std::wstring, fake::RegistryValue>>& hive,
                const wchar_t* subKey, const wchar_t* valueName, std::wstring& value) {
    const auto key = hive.find(subKey);
    if (key == hive.end()) {
        return false;
    }
    const auto found = key->second.find(valueName);
    if (found == key->second.end() ||
        (found->second.type != kRegSz && found->second.type != kRegExpandSz)) {
        return false;
    }
    // As RegGetValueW: the text up to its first zero, a missing terminator supplied.
    const auto& bytes = found->second.data;
    std::wstring text;
    for (size_t i = 0; i + 1 < bytes.size() && (bytes[i] != 0 || bytes[i + 1] != 0); i += 2) {
        text += static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
    }
    value = found->second.type == kRegExpandSz ? fake::ExpandEnvironmentReferences(text) : text;
    return true;
}

}  // namespace

bool ReadLocalMachineString32(const wchar_t* subKey, const wchar_t* valueName,
                              std::wstring& value) {
    return ReadString(Get().registry, subKey, valueName, value);
}

bool ReadCurrentUserString(const wchar_t* subKey, const wchar_t* valueName, std::wstring& value) {
    return ReadString(Get().currentUserRegistry, subKey, valueName, value);
}

}  // namespace platform
