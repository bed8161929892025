#pragma once

// The fake of SysProcesses.h: processes that run and end.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fakesys {

// A running process of that executable.
void StartProcess(std::uint32_t id, const std::wstring& imagePath);
void EndProcess(std::uint32_t id);
// How many handles are open to the process (0 when it is gone).
size_t HandlesTo(std::uint32_t id);
}  // namespace fakesys
