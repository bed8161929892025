#pragma once

// A fake of the viewer's thin calls that behaves as Windows does, for the host tests: named
// objects in a session's namespaces, processes that end, writers that hand messages over through
// the protocol, one volume of files that may fill up, standard output, the user's Ctrl+C, a
// clock and a debuggee. One lock guards it all, so that the listener's threads may share it.
// Reset() gives a fresh system; every call records what a test needs to see in one transcript.
#include <string>
#include <vector>

#include "FakeConsole.h"
#include "FakeDebug.h"
#include "FakeFiles.h"
#include "FakeObjects.h"
#include "FakeProcesses.h"
#include "FakeTime.h"

namespace fakesys {

// No objects, processes or files; session 1, a volume with room enough, standard output a pipe.
void Reset();

// "SetEvent DBWIN_BUFFER_READY", "OpenProcess 7", "writes 7: text", "ends 7", ...
std::vector<std::string> Transcript();

}  // namespace fakesys
