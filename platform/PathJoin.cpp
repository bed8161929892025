#include "PathJoin.h"

#include "exception/Exception.h"

namespace platform {
namespace {

// MAX_PATH (260) counts the terminating zero, so a path may hold 259 characters.
constexpr size_t kMaxPathCharacters = 259;

bool HoldsInvalidPathCharacter(const std::wstring& text) {
    for (const wchar_t c : text) {
        if (c == L'"' || c == L'<' || c == L'>' || c == L'|' || c < L' ') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::wstring JoinPath(const std::wstring& directory, const std::wstring& fileName) {
    if (HoldsInvalidPathCharacter(directory) || HoldsInvalidPathCharacter(fileName)) {
        throw Exception(L"Illegal characters in path.");
    }
    std::wstring path = directory;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/' && path.back() != L':') {
        path += L'\\';
    }
    path += fileName;
    if (path.size() > kMaxPathCharacters) {
        throw Exception(L"The path is too long: a path may hold at most 259 characters.");
    }
    return path;
}

}  // namespace platform
