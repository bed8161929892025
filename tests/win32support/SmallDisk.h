#pragma once

// The small tmpfs that a ctest fixture mounts for the full-disk tests (tests/log/small-disk.sh),
// named by QM_SMALL_DISK; marked by its file .small-disk where the mount succeeded.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

namespace wintest {

// The disk's directory; empty when QM_SMALL_DISK is not set.
inline std::wstring SmallDisk() {
    wchar_t value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(L"QM_SMALL_DISK", value, MAX_PATH + 1);
    std::wstring path = length > 0 && length <= MAX_PATH ? value : L"";
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

// Writes until the disk refuses; the blocks already taken by other files keep their free tails.
inline void FillDisk(const std::wstring& path) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    const std::string block(4096, 'f');
    DWORD written = 0;
    while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
           written == block.size()) {
    }
    while (WriteFile(file, "f", 1, &written, nullptr) && written == 1) {
    }
    CloseHandle(file);
}

}  // namespace wintest
