#include "entry/ApplicationSearch.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "Exception.h"
#include "platform/Environment.h"
#include "platform/FileAttributes.h"
#include "platform/PathJoin.h"
#include "platform/Registry.h"
#include "platform/SystemDirectories.h"

namespace {

const wchar_t kAppPathsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring_view WithoutQuotes(std::wstring_view text) {
    if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// The joined path when it is fully qualified, can stand in a path and names a file that exists.
std::optional<std::wstring> ExistingFile(std::wstring_view directory, std::wstring_view name) {
    try {
        std::wstring path = platform::JoinPath(std::wstring(directory), std::wstring(name));
        if (IsFullyQualified(path) && platform::IsExistingFile(path)) {
            return path;
        }
    } catch (const Exception&) {
        // A place that cannot stand in a path holds no program.
    }
    return std::nullopt;
}

std::optional<std::wstring> FromAppPaths(const std::wstring& fileName) {
    const std::wstring key = kAppPathsKey + fileName;
    for (const auto read : {platform::ReadCurrentUserString, platform::ReadLocalMachineString32}) {
        std::wstring entry;
        if (read(key.c_str(), L"", entry)) {
            if (auto path = ExistingFile(L"", WithoutQuotes(entry))) {
                return path;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::wstring> FromPath(const std::wstring& fileName) {
    std::wstring path;
    if (!platform::ReadEnvironmentVariable(L"PATH", path)) {
        return std::nullopt;
    }
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find(L';', start), path.size());
        const std::wstring_view entry = std::wstring_view(path).substr(start, end - start);
        if (auto found = ExistingFile(WithoutQuotes(entry), fileName)) {
            return found;
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace

bool IsFullyQualified(std::wstring_view path) {
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
        return true;
    }
    return path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

std::wstring FindApplicationOutsideTheCurrentDirectory(const std::wstring& fileName) {
    std::optional<std::wstring> found = FromAppPaths(fileName);
    for (const auto directory : {platform::SystemWindowsDirectory, platform::SystemDirectory}) {
        if (!found) {
            found = ExistingFile(directory(), fileName);
        }
    }
    if (!found) {
        found = FromPath(fileName);
    }
    return found.value_or(std::wstring());
}
