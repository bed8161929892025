#include "platform/Shell.h"

#include <windows.h>

namespace platform {

void ShellExecuteFile(const wchar_t* verb, const wchar_t* file, int showMode) {
    // Bound here rather than imported: only this call needs the shell, and loading it with its
    // dependencies would slow every start-up. Only the system directory is searched, so a
    // shell32.dll beside the program or in the current directory is never loaded. The library
    // stays loaded, as an imported one would: the shell may still be at work when this returns.
    const HMODULE shell = ::LoadLibraryExW(L"shell32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (shell == nullptr) {
        return;  // a shell that cannot be had cannot open the file either
    }
    using ShellExecuteWFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    const auto shellExecute = reinterpret_cast<ShellExecuteWFunction>(
        reinterpret_cast<void*>(::GetProcAddress(shell, "ShellExecuteW")));
    if (shellExecute != nullptr) {
        shellExecute(nullptr, verb, file, nullptr, nullptr, showMode);
    }
}

}  // namespace platform
