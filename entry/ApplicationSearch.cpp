/*
 * Looks for a program's file in the registry, the system directories and PATH, and separately
 * rewrites a full path in its normal form. Every candidate goes through ExistingFile, and the
 * first one it accepts ends the search. RootEnd serves both jobs: a result of 0 disqualifies a
 * candidate, and any other tells AsWindowsReadsIt where to start splitting names. Nothing is
 * remembered between calls.
 */
#include "ApplicationSearch.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "exception/Exception.h"
#include "platform/Environment.h"
#include "platform/FileAttributes.h"
#include "platform/PathJoin.h"
#include "platform/Registry.h"
#include "platform/SystemDirectories.h"

namespace {

// Ends in a separator because the file name is appended directly as the subkey.
const wchar_t kAppPathsKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }
bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Takes off one enclosing pair. The length test keeps a lone quote from counting as both ends.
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
        // The root test comes first, so a relative candidate is never looked up against the
        // current directory.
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
            // The entry is a whole path, so it is passed as the name. An entry whose file is gone
            // falls through to the next registry root.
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
    // An empty PATH or a trailing ';' yields one empty entry, which ExistingFile turns down. For
    // "A;B" start runs 0, 2, 4 and the loop ends past size 3.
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

// The end of "\\server\share" in a path that starts with two separators, or 0 when a server or a
// share is missing or the "server" is "." or "?", which make a device path.
size_t UncRootEnd(std::wstring_view path) {
    // Needs at least two characters, which RootEnd checks, or substr would throw. In "\\srv\pub\x"
    // serverEnd is 5 and shareEnd is 9.
    const size_t serverEnd = std::min(path.find_first_of(L"\\/", 2), path.size());
    const std::wstring_view server = path.substr(2, serverEnd - 2);
    if (server.empty() || server == L"." || server == L"?" || serverEnd == path.size()) {
        return 0;
    }
    const size_t shareEnd = std::min(path.find_first_of(L"\\/", serverEnd + 1), path.size());
    // "\\srv\" has an empty share: shareEnd and serverEnd + 1 are both 6, so the result is 0.
    return shareEnd > serverEnd + 1 ? shareEnd : 0;
}

// Where the names below the root begin: after "X:\" or "\\server\share"; 0 when neither.
size_t RootEnd(std::wstring_view path) {
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == L':' && IsSeparator(path[2])) {
        return 3;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        return UncRootEnd(path);
    }
    return 0;
}

}  // namespace

bool IsFullyQualified(std::wstring_view path) { return RootEnd(path) != 0; }

std::wstring AsWindowsReadsIt(std::wstring_view fullyQualifiedPath) {
    const size_t rootEnd = RootEnd(fullyQualifiedPath);
    if (rootEnd == 0) {
        return std::wstring(fullyQualifiedPath);
    }
    std::wstring root(fullyQualifiedPath.substr(0, rootEnd));
    std::replace(root.begin(), root.end(), L'/', L'\\');
    std::vector<std::wstring> names;
    // Repeated separators, and the one after a UNC share, give empty names, which are dropped
    // below.
    for (size_t start = rootEnd; start < fullyQualifiedPath.size();) {
        const size_t end =
            std::min(fullyQualifiedPath.find_first_of(L"\\/", start), fullyQualifiedPath.size());
        std::wstring name(fullyQualifiedPath.substr(start, end - start));
        start = end + 1;
        // Tested before the dot is trimmed, which would turn ".." into ".". At the root it has no
        // effect: "C:\..\a" becomes "C:\a".
        if (name == L"..") {
            if (!names.empty()) {
                names.pop_back();
            }
        } else if (!name.empty() && name != L".") {
            if (name.back() == L'.') {
                name.pop_back();
            }
            names.push_back(std::move(name));
        }
    }
    // Waits until the loop is done, since a later ".." can change which name is last.
    if (!names.empty()) {
        const size_t kept = names.back().find_last_not_of(L". ");
        names.back().resize(kept == std::wstring::npos ? 0 : kept + 1);
    }
    // A drive root already includes its separator, a UNC root does not.
    std::wstring path = root.back() == L'\\' ? root : root + L'\\';
    for (size_t i = 0; i < names.size(); ++i) {
        path += (i == 0 ? L"" : L"\\") + names[i];
    }
    return path;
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
    // OpenLicenceManagerApplication takes the empty string as not found.
    return found.value_or(std::wstring());
}
