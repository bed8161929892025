#pragma once

#include <string>

namespace platform {

// GetSystemDirectoryW: the system directory as this process sees it; empty when it fails.
std::wstring SystemDirectory();

// GetSystemWindowsDirectoryW: the shared Windows directory, never a user's private one on a
// multi-user server; empty when it fails.
std::wstring SystemWindowsDirectory();

}  // namespace platform
