#pragma once

// The words after --listen: [--seconds N] [--process NAME], each at most once, in any order.
#include <windows.h>

#include <string>

struct ListenOptions {
    ULONGLONG seconds = 0;  // 0: until stopped
    std::wstring process;   // empty: every process
};

// False, with what is wrong in problem, when the words are not valid options.
bool ParseListenOptions(int count, const wchar_t* const* words, ListenOptions& options,
                        std::wstring& problem);
