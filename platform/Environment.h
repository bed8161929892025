#pragma once

#include <string>

namespace platform {

// GetEnvironmentVariableW(name): false when the variable is not set or empty.
bool ReadEnvironmentVariable(const wchar_t* name, std::wstring& value);

}  // namespace platform
