#pragma once

// One table of registry and path cases, compiled into the host test against the fake platform and
// into the Windows test against the real adapter, so that the fake cannot drift from what Windows
// does. Each side puts the table's values where its platform holds them, sets kVariable, then runs
// the queries.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/TempPath.h"
#include "tests/support/Utf16Bytes.h"

namespace registrycases {

constexpr std::uint32_t kSz = platform::kRegSz, kExpandSz = platform::kRegExpandSz, kBinary = 3,
                        kDword = 4, kMultiSz = 7;
enum class View { Bit32, Bit64 };

struct Value {
    View view;
    const wchar_t* name;
    std::uint32_t type;
    std::vector<std::uint8_t> bytes;
};

struct Variable {
    const wchar_t* name;
    const wchar_t* value;
};
// A blank and characters whose low byte is zero, in what a reference expands to.
inline const Variable kVariable = {L"QM_REGISTRY_CASE", L"C:\\Program Files\\\u0100\u4E00"};

using testsupport::Utf16Bytes;

const wchar_t kText[] = L"C:\\Program Files\\Quellmark \u0100\u4E00";

// Under the key that the caller names; every value but the last lies in the 32-bit view.
inline std::vector<Value> Values() {
    return {
        {View::Bit32, L"Text", kSz, Utf16Bytes(kText)},
        {View::Bit32, L"Expandable", kExpandSz,
         Utf16Bytes(L"%QM_REGISTRY_CASE%\\Logs")},  // 48 bytes
        {View::Bit32, L"UnsetReference", kExpandSz, Utf16Bytes(L"%QM_REGISTRY_UNSET%\\Logs")},
        {View::Bit32, L"Empty", kSz, {}},
        {View::Bit32, L"Number", kDword, {7, 0, 0, 0}},
        {View::Bit32, L"Binary", kBinary, Utf16Bytes(L"C:\\QM")},
        {View::Bit32, L"Multi", kMultiSz, Utf16Bytes(L"C:\\QM", 2)},
        {View::Bit64, L"Only64", kSz, Utf16Bytes(L"C:\\Only64")},
    };
}

// RegOpenLocalMachineKey (32-bit view), RegQueryValueBytes with a buffer of capacity bytes (none
// at all when capacity is 0), RegCloseKey.
inline void ExpectByteQueries(const std::wstring& key) {
    const std::vector<std::uint8_t> text = Utf16Bytes(kText);
    const auto textSize = static_cast<std::uint32_t>(text.size());
    const std::vector<std::uint8_t> unexpanded = Utf16Bytes(L"%QM_REGISTRY_CASE%\\Logs");
    const struct {
        const wchar_t* name;
        std::uint32_t capacity;
        long result;
        std::uint32_t size;               // the size reported
        std::vector<std::uint8_t> bytes;  // what the buffer holds on success
    } cases[] = {
        {L"Text", 512, platform::kErrorSuccess, textSize, text},
        {L"Text", textSize, platform::kErrorSuccess, textSize, text},
        {L"Text", textSize - 1, platform::kErrorMoreData, textSize, {}},
        {L"Text", 0, platform::kErrorSuccess, textSize, {}},            // a size query
        {L"Expandable", 512, platform::kErrorSuccess, 48, unexpanded},  // not expanded
        {L"Empty", 512, platform::kErrorSuccess, 0, {}},
        {L"Number", 512, platform::kErrorSuccess, 4, {7, 0, 0, 0}},
        {L"Only64", 512, platform::kErrorFileNotFound, 512, {}},
        {L"Missing", 512, platform::kErrorFileNotFound, 512, {}},
    };
    for (const auto& c : cases) {
        platform::RegistryKey opened = nullptr;
        ASSERT_EQ(platform::RegOpenLocalMachineKey(key.c_str(), platform::kKeyRead, &opened),
                  platform::kErrorSuccess);
        std::vector<std::uint8_t> buffer(c.capacity, 0xEE);
        std::uint32_t size = c.capacity;
        EXPECT_EQ(platform::RegQueryValueBytes(opened, c.name,
                                               c.capacity == 0 ? nullptr : buffer.data(), &size),
                  c.result)
            << c.name << " " << c.capacity;
        if (c.result != platform::kErrorFileNotFound) {
            EXPECT_EQ(size, c.size) << c.name << " " << c.capacity;
        }
        if (c.result == platform::kErrorSuccess && c.capacity != 0) {
            buffer.resize(size);
            EXPECT_EQ(buffer, c.bytes) << c.name << " " << c.capacity;
        }
        EXPECT_EQ(platform::RegCloseKey(opened), platform::kErrorSuccess);
    }
    platform::RegistryKey missing = nullptr;
    EXPECT_EQ(
        platform::RegOpenLocalMachineKey((key + L"\\Missing").c_str(),
                                         platform::kKeyRead | platform::kKeyWow64_32Key, &missing),
        platform::kErrorFileNotFound);
}

inline void ExpectStringQueries(const std::wstring& key) {
    const struct {
        const wchar_t* name;
        const wchar_t* value;  // null: refused
    } cases[] = {
        {L"Text", kText},
        {L"Expandable", L"C:\\Program Files\\\u0100\u4E00\\Logs"},
        {L"UnsetReference", L"%QM_REGISTRY_UNSET%\\Logs"},
        {L"Empty", L""},
        {L"Number", nullptr},
        {L"Binary", nullptr},
        {L"Multi", nullptr},
        {L"Only64", nullptr},
        {L"Missing", nullptr},
    };
    for (const auto& c : cases) {
        std::wstring value = L"unchanged";
        const bool read = platform::ReadLocalMachineString32(key.c_str(), c.name, value);
        EXPECT_EQ(read, c.value != nullptr) << c.name;
        EXPECT_EQ(value, c.value != nullptr ? c.value : L"unchanged") << c.name;
    }
    std::wstring value;
    EXPECT_FALSE(platform::ReadLocalMachineString32((key + L"\\Missing").c_str(), L"Text", value));
}

// tempPath: what the platform holds as the temporary directory, with its final backslash.
inline void ExpectTempPathQueries(const std::wstring& tempPath) {
    const auto length = static_cast<std::uint32_t>(tempPath.size());
    for (const std::uint32_t capacity : {length + 1, length + 10}) {
        std::vector<wchar_t> buffer(capacity, L'#');
        EXPECT_EQ(platform::QueryTempPath(capacity, buffer.data()), length) << capacity;
        EXPECT_EQ(std::wstring(buffer.data()), tempPath) << capacity;
    }
    // Too small: the size needed, the terminator included, and no part of the path.
    for (const std::uint32_t capacity : {0u, 1u, length - 1, length}) {
        std::vector<wchar_t> buffer(capacity + 1, L'#');
        EXPECT_EQ(platform::QueryTempPath(capacity, buffer.data()), length + 1) << capacity;
        EXPECT_EQ(std::wstring(buffer.begin(), buffer.end()).find(tempPath[0]), std::wstring::npos)
            << capacity;
    }
}

// imagePath: the running program's image path as the platform holds it.
inline void ExpectImageNameQueries(const std::wstring& imagePath) {
    const auto length = static_cast<std::uint32_t>(imagePath.size());
    for (const std::uint32_t capacity : {length + 1, length + 10}) {
        std::vector<wchar_t> buffer(capacity, L'#');
        std::uint32_t size = capacity;
        EXPECT_TRUE(platform::QueryCurrentProcessImageName(buffer.data(), &size)) << capacity;
        EXPECT_EQ(size, length) << capacity;
        EXPECT_EQ(std::wstring(buffer.data()), imagePath) << capacity;
    }
    for (const std::uint32_t capacity : {1u, length - 1, length}) {  // no room for the terminator
        std::vector<wchar_t> buffer(capacity, L'#');
        std::uint32_t size = capacity;
        EXPECT_FALSE(platform::QueryCurrentProcessImageName(buffer.data(), &size)) << capacity;
    }
}

}  // namespace registrycases
