#include "platform/CodePage.h"

#include <windows.h>

#include "CodePageConversion.h"
#include "exception/Exception.h"

namespace platform {

std::string NarrowInExplicitCodePage(unsigned codePage, const wchar_t* text) {
    if (text == nullptr) {
        throw Exception(L"NULLPTR is not supported for this conversion.");
    }
    const int length = static_cast<int>(wcslen(text));
    if (length == 0) {
        return std::string();
    }
    // Some code pages, UTF-8 among them, refuse WC_NO_BEST_FIT_CHARS; they have no best-fit
    // mapping to switch off, so they convert without the flag.
    DWORD flags = WC_NO_BEST_FIT_CHARS;
    int size = WideCharToMultiByte(codePage, flags, text, length, nullptr, 0, nullptr, nullptr);
    if (size == 0 && GetLastError() == ERROR_INVALID_FLAGS) {
        flags = 0;
        size = WideCharToMultiByte(codePage, flags, text, length, nullptr, 0, nullptr, nullptr);
    }
    std::string narrow(static_cast<size_t>(size), '\0');
    if (size == 0 || WideCharToMultiByte(codePage, flags, text, length, narrow.data(), size,
                                         nullptr, nullptr) != size) {
        throw Exception(
            L"Conversion from WideChar to MultiByte failed.  Please check the content of the "
            L"string and/or locale settings.");
    }
    return narrow;
}

std::string NarrowByCodePage(const wchar_t* text) {
    return NarrowInExplicitCodePage(CP_THREAD_ACP, text);
}

std::wstring WidenFromAnsiCodePage(const char* text) {
    const int length = static_cast<int>(strlen(text));
    if (length == 0) {
        return std::wstring();
    }
    const int size = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), size);
    return wide;
}

}  // namespace platform
