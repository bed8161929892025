#pragma once

#include <exception>

namespace platform {

// Calls handler for a C++ exception that nothing caught (through std::terminate), on the thread it
// escaped from, and for a structured exception that escapes any thread (escaping is null then).
using LastChanceHandler = void (*)(std::exception_ptr escaping);
void InstallLastChanceHandler(LastChanceHandler handler);

// The ordinary process exit (std::exit): exit-time clean-up of module state runs, which the Win32
// ExitProcess would skip.
[[noreturn]] void ExitAfterCleanUp(int exitCode);

}  // namespace platform
