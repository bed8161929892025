#pragma once

// The words after --listen, each option at most once, in any order:
// [--seconds N] [--process NAME] [--output FILE [--max-size BYTES]] [--time] [--global]
#include <cstdint>
#include <string>

struct ListenOptions {
    uint64_t seconds = 0;  // 0: until stopped
    std::wstring process;  // empty: every process
    std::wstring output;   // empty: standard output
    uint64_t maxSize = 0;  // 0: the output file grows without limit
    bool time = false;     // each line begins with the local time the message was taken
    bool global = false;   // also the Global\ objects, for services and session 0
};

// False, with what is wrong in problem, when the words are not valid options.
bool ParseListenOptions(int count, const wchar_t* const* words, ListenOptions& options,
                        std::wstring& problem);
