#pragma once

// The words after --listen, each option at most once, in any order. Every option is a row of one
// table, which the parser, the usage text and the documents' table of options are made from.
#include <cstdint>
#include <string>
#include <vector>

struct ListenOptions {
    uint64_t seconds = 0;  // 0: until stopped
    std::wstring process;  // empty: every process
    std::wstring output;   // empty: standard output
    uint64_t maxSize = 0;  // 0: the output file grows without limit
    bool time = false;     // each line begins with the local time the message was taken
    bool global = false;   // also the Global\ objects, for services and session 0
};

struct ListenOption {
    const wchar_t* name;   // "--seconds"
    const wchar_t* value;  // what follows it in the usage ("N"); null for a switch
    const wchar_t* needs;  // the option it is given with ("--output"), or null
    const wchar_t* help;   // what it does, in one line
    // Takes the value (null for a switch) into the options; false when it is not valid.
    bool (*take)(const wchar_t* value, ListenOptions& options);
    const wchar_t* refusal;  // said when the value is missing or not valid
};

const std::vector<ListenOption>& ListenOptionTable();

// False, with what is wrong in problem, when the words are not valid options.
bool ParseListenOptions(int count, const wchar_t* const* words, ListenOptions& options,
                        std::wstring& problem);

// "[--seconds N] [--process NAME] [--output FILE [--max-size BYTES]] [--time] [--global]"
std::wstring ListenSynopsis();
