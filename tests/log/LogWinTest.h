#pragma once

// Shared by the Windows tests of the log unit.
#include <string>

namespace logtest {

// The test executable relaunches itself with "Data" pointing at a fresh directory, so that the
// child's log unit starts up with a known log file. Empty in the parent.
std::wstring ChildLogDirectory();

}  // namespace logtest
