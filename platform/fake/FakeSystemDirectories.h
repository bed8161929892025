#pragma once

#include <string>

namespace fake {

struct SystemDirectoriesState {
    std::wstring systemDirectory = L"C:\\Windows\\system32";
    std::wstring windowsDirectory = L"C:\\Windows";
};

}  // namespace fake
