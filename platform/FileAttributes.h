#pragma once

#include <string>

namespace platform {

// GetFileAttributesW(path) names something that is not a directory.
bool IsExistingFile(const std::wstring& path);

}  // namespace platform
