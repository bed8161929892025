#include "platform/Shell.h"

#include <windows.h>
// shellapi.h needs windows.h before it.
#include <shellapi.h>

#include <cstdint>
#include <string>

namespace platform {

static_assert(kShowWindow == SW_SHOW);
static_assert(SE_ERR_DLLNOTFOUND == 32);

std::intptr_t ShellExecuteFile(const wchar_t* verb, const wchar_t* file, int showMode) {
    // Bound here rather than imported: only this call needs the shell, and loading it with its
    // dependencies would slow every start-up. It is named by its full path in the system
    // directory, so a shell32.dll beside the program or in the current directory is never loaded
    // (LOAD_LIBRARY_SEARCH_SYSTEM32 would need an update on Windows 7). The library stays loaded,
    // as an imported one would: the shell may still be at work when this returns.
    wchar_t directory[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return SE_ERR_DLLNOTFOUND;
    }
    const std::wstring path = std::wstring(directory, length) + L"\\shell32.dll";
    const HMODULE shell = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (shell == nullptr) {
        return SE_ERR_DLLNOTFOUND;  // a shell that cannot be had cannot open the file either
    }
    using ShellExecuteWFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    const auto shellExecute = reinterpret_cast<ShellExecuteWFunction>(
        reinterpret_cast<void*>(::GetProcAddress(shell, "ShellExecuteW")));
    if (shellExecute == nullptr) {
        return SE_ERR_DLLNOTFOUND;
    }
    // An HINSTANCE only for compatibility with 16-bit Windows: its value is the answer.
    return reinterpret_cast<std::intptr_t>(
        shellExecute(nullptr, verb, file, nullptr, nullptr, showMode));
}

}  // namespace platform
