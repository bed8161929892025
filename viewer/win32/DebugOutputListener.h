#pragma once

// QMDebugView --listen: takes the debug output of every process of the logon session (with
// --global also of services and session 0) that writes it without a debugger, through the shared
// buffer that OutputDebugString fills when no debugger takes the message.
#include "ListenOptions.h"

// Listens until the time is up or Ctrl+C stops it, writes what it has taken, then returns 0;
// returns 2 when another listener owns a buffer, a buffer or the output file cannot be set up, or
// the Global\ objects are refused.
int ListenToDebugOutput(const ListenOptions& options);
