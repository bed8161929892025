#pragma once

#include <exception>

namespace platform {

// Calls handler for a C++ exception that nothing caught (through std::terminate), on the thread it
// escaped from, and for a structured exception that escapes any thread (escaping is null then).
using LastChanceHandler = void (*)(std::exception_ptr escaping);
void InstallLastChanceHandler(LastChanceHandler handler);

// The ordinary process exit: exit-time clean-up of module state runs.
[[noreturn]] void ExitProcess(int exitCode);

}  // namespace platform
