#include "platform/PathJoin.h"

#include "platform/Exception.h"

namespace platform {
namespace {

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
    if (directory.empty()) {
        return fileName;
    }
    const wchar_t last = directory.back();
    if (last == L'\\' || last == L'/' || last == L':') {
        return directory + fileName;
    }
    return directory + L'\\' + fileName;
}

}  // namespace platform
