#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fake {

struct ProcessState {
    std::optional<std::wstring> imagePath = std::wstring(L"C:\\Program Files\\QMLicenseCmd.exe");
    std::optional<bool> wow64 = true;  // none: IsWow64Process fails
    std::uint32_t processId = 812;
    std::uint32_t threadId = 96;
};

}  // namespace fake
