#include "ViewerOutput.h"

#include <cstdio>

void WriteAll(HANDLE output, const char* bytes, DWORD size) {
    while (size > 0) {
        DWORD written = 0;
        if (!WriteFile(output, bytes, size, &written, nullptr) || written == 0) {
            return;
        }
        bytes += written;
        size -= written;
    }
}

std::wstring SystemMessage(DWORD error) {
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = text != nullptr ? text : L"";
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.')) {
        message.pop_back();
    }
    return message;
}

void PrintUsage() {
    fwprintf(stderr,
             L"usage: QMDebugView PROGRAM [ARGS...] | QMDebugView --listen [--seconds N] "
             L"[--process NAME] [--output FILE [--max-size BYTES]] [--time] [--global]\n");
}
