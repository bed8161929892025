#pragma once

// Where the listener's lines go: standard output as it comes, or the --output file with its
// rollover.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "ListenOptions.h"

class LineSink {
public:
    virtual ~LineSink() = default;
    // Whole lines, each ending in CR LF; written before the call returns. Returns how many bytes
    // were written: all of them, or up to where the output refused.
    virtual size_t Write(std::string_view lines) = 0;
};

// Null, with the reason in problem, when the output file cannot be opened.
std::unique_ptr<LineSink> OpenLineSink(const ListenOptions& options, std::wstring& problem);
