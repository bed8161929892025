#pragma once

// The thin calls through which launch mode runs a program as its debuggee (see SysObjects.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "SysObjects.h"

namespace sys {

std::wstring OwnCommandLine();  // GetCommandLineW

// CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr,
// nullptr, &startup, &information): false with the error. The process and thread handles are
// the caller's to close.
bool StartDebuggee(const std::wstring& commandLine, Handle& process, Handle& thread,
                   std::uint32_t& error);

// A DEBUG_EVENT, as far as the debug loop tells the kinds apart.
struct DebugEvent {
    enum Kind { ProcessCreated, DllLoaded, DebugString, Exception, ProcessExited, Other };
    Kind kind = Other;
    std::uint32_t processId = 0;
    std::uint32_t threadId = 0;
    Handle file = nullptr;        // ProcessCreated, DllLoaded: the image's file (null: none)
    std::uint64_t address = 0;    // DebugString: lpDebugStringData, in the debuggee
    std::uint16_t length = 0;     // DebugString: nDebugStringLength, the low 16 bits only
    std::uint32_t exception = 0;  // Exception: ExceptionRecord.ExceptionCode
    std::uint32_t exitCode = 0;   // ProcessExited
};
// WaitForDebugEvent(&event, INFINITE): false with the error.
bool WaitForDebugEvent(DebugEvent& event, std::uint32_t& error);
// ContinueDebugEvent(processId, threadId, handled ? DBG_CONTINUE : DBG_EXCEPTION_NOT_HANDLED)
void ContinueDebugEvent(std::uint32_t processId, std::uint32_t threadId, bool handled);
// ReadProcessMemory(process, address, buffer, size, &read): false when the range reaches into
// memory that cannot be read.
bool ReadMemory(Handle process, std::uint64_t address, char* buffer, std::size_t size,
                std::size_t& read);

}  // namespace sys
