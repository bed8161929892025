#pragma once

// QMDebugView --listen: takes the debug output of every process of the logon session that writes
// it without a debugger, through the shared buffer that OutputDebugString fills when no debugger
// takes the message.
#include "ListenOptions.h"

// Listens until the time is up or Ctrl+C stops it, then returns 0; returns 2 when
// another listener owns the buffer or the buffer cannot be set up.
int ListenToDebugOutput(const ListenOptions& options);
