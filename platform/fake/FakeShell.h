#pragma once

#include <cstdint>
#include <optional>

namespace fake {

struct ShellState {
    // What ShellExecuteW answers; by default as Windows does: 42 (above 32, opened) for a file
    // among programFiles, else ERROR_FILE_NOT_FOUND (2).
    std::optional<std::intptr_t> shellAnswer;
};

}  // namespace fake
