#include "Environment.h"

#include "text/Utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace Quellmark::LicenseManagement::StandIn {

#ifdef _WIN32
std::wstring FromUtf8(const std::string& text) {
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
    return wide;
}
#else
// The host's wchar_t holds a whole code point; a byte that starts no sequence becomes U+FFFD.
std::wstring FromUtf8(const std::string& text) {
    std::wstring wide;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80    ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC0 ? 2
                                             : 0;
        if (length == 0 || i + length > text.size()) {
            wide += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        wide += static_cast<wchar_t>(code);
        i += length;
    }
    return wide;
}
#endif

// Windows keeps the environment and file names in UTF-16: the wide calls keep non-ASCII intact.
#ifdef _WIN32
std::optional<std::string> ReadEnvironment(const char* name) {
    const std::wstring wideName = FromUtf8(name);
    const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), size));
    return text::ToUtf8(value);
}

void AppendToFile(const std::string& utf8Path, const std::string& bytes) {
    if (FILE* file = _wfopen(FromUtf8(utf8Path).c_str(), L"ab")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}
#else
std::optional<std::string> ReadEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void AppendToFile(const std::string& utf8Path, const std::string& bytes) {
    if (FILE* file = std::fopen(utf8Path.c_str(), "ab")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}
#endif

}  // namespace Quellmark::LicenseManagement::StandIn
