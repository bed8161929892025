#pragma once

// QMDebugView PROGRAM [ARGS...]: runs PROGRAM as its debuggee and copies every debug-output
// message of it to standard output, byte for byte and in order.
#include <cstdint>
#include <string>

#include "SysObjects.h"

// PROGRAM and its arguments exactly as they follow the viewer's own name in its command line, so
// that blanks and quotes reach PROGRAM unchanged.
std::wstring ProgramLine(const std::wstring& ownCommandLine);

// Returns PROGRAM's exit code, or 2 when it cannot be started or the debugger loses it.
int RunUnderDebugger();

// The message's bytes up to its terminating zero. The event reports only the low 16 bits of the
// length (zero included), so a longer message is read on until its zero, in smaller pieces near
// the end of the debuggee's readable memory.
std::string ReadDebugString(sys::Handle process, std::uint64_t address, std::uint16_t length);
