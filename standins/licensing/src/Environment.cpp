#include "Environment.h"

#include "text/Utf8.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace Quellmark::LicenseManagement::StandIn {

// Windows keeps the environment and file names in UTF-16: the wide calls keep non-ASCII intact.
#ifdef _WIN32
std::optional<std::string> ReadEnvironment(const char* name) {
    const std::wstring wideName = text::FromUtf8(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), size));
    return text::ToUtf8(value);
}

void UnsetEnvironment(const char* name) {
    SetEnvironmentVariableW(text::FromUtf8(name).c_str(), nullptr);
}

void AppendToFile(const std::string& utf8Path, const std::string& bytes) {
    if (FILE* file = _wfopen(text::FromUtf8(utf8Path).c_str(), L"ab")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}
#else
std::optional<std::string> ReadEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void UnsetEnvironment(const char* name) { unsetenv(name); }

void AppendToFile(const std::string& utf8Path, const std::string& bytes) {
    if (FILE* file = std::fopen(utf8Path.c_str(), "ab")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}
#endif

}  // namespace Quellmark::LicenseManagement::StandIn
