#pragma once

// The fake of SysDebug.h: the viewer's own command line, and the one program it may start as its
// debuggee, which gives the debug events a test lists and has memory that can be read up to an
// end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/core/SysDebug.h"

namespace fakesys {

// Where the debuggee's readable memory begins.
constexpr std::uint64_t kDebuggeeMemory = 0x00410000;

void SetOwnCommandLine(const std::wstring& commandLine);
// The debuggee that StartDebuggee starts: its events in order (the file of each ProcessCreated and
// DllLoaded event becomes a handle to a file of its own) and its readable memory; after the last
// event, WaitForDebugEvent fails. error: what StartDebuggee fails with instead, if not 0.
void SetDebuggee(std::vector<sys::DebugEvent> events, std::string memory, std::uint32_t error = 0);
// The command line StartDebuggee was given; empty before it was called.
std::wstring StartedCommandLine();
// A ProcessCreated or DllLoaded event whose file a handle is made for.
sys::DebugEvent WithFile(sys::DebugEvent event);

}  // namespace fakesys
