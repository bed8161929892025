#pragma once

#include <optional>
#include <string>

namespace fake {

struct TempPathState {
    std::optional<std::wstring> tempPath = std::wstring(L"C:\\Temp\\");  // none: GetTempPathW fails
};

}  // namespace fake
