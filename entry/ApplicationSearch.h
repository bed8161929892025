#pragma once

#include <string>
#include <string_view>

// "X:\..." or "\\server\share\..." (either slash): a place that does not depend on the current
// directory. Not "X:name", which continues the drive's current directory, nor "\name", which
// starts at the current drive's root.
bool IsFullyQualified(std::wstring_view path);

// Finds a program given by its bare file name where the shell would look for it, but never in
// the current directory, which whoever starts the run chooses: its App Paths entry (the current
// user's, then the machine's in this 32-bit process's view), the Windows directory, the system
// directory, then the directories of PATH that are absolute (a relative one is the current
// directory in disguise). The full path of the first file found; empty when there is none.
std::wstring FindApplicationOutsideTheCurrentDirectory(const std::wstring& fileName);
