#include "platform/SystemDirectories.h"

#include <windows.h>

namespace platform {
namespace {

std::wstring Directory(UINT (*query)(LPWSTR, UINT)) {
    wchar_t directory[MAX_PATH];
    const UINT length = query(directory, MAX_PATH);
    return length == 0 || length >= MAX_PATH ? std::wstring() : std::wstring(directory, length);
}

}  // namespace

std::wstring SystemDirectory() {
    return Directory([](LPWSTR buffer, UINT size) { return ::GetSystemDirectoryW(buffer, size); });
}

std::wstring SystemWindowsDirectory() {
    return Directory(
        [](LPWSTR buffer, UINT size) { return ::GetSystemWindowsDirectoryW(buffer, size); });
}

}  // namespace platform
