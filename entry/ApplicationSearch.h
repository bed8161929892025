#pragma once

#include <string>
#include <string_view>

// "X:\..." or "\\server\share\..." (either slash): a place that does not depend on the current
// directory. Not "X:name", which continues the drive's current directory, nor "\name", which
// starts at the current drive's root; nor a device path ("\\.\...", "\\?\..."), nor "\\" without
// a server and a share.
bool IsFullyQualified(std::wstring_view path);

// A fully qualified path as Windows reads it when it opens it: '/' as '\', a run of separators as
// one, "." and ".." taken away, one trailing dot off each directory's name and every trailing dot
// and blank off the last name (a directory's trailing blank stays). The server and the share of
// a UNC path stay as they are.
std::wstring AsWindowsReadsIt(std::wstring_view fullyQualifiedPath);

// Finds a program given by its bare file name where the shell would look for it, but never in
// the current directory, which whoever starts the run chooses: its App Paths entry (the current
// user's, then the machine's in this 32-bit process's view), the Windows directory, the system
// directory, then the directories of PATH that are absolute (a relative one is the current
// directory in disguise). The full path of the first file found; empty when there is none.
std::wstring FindApplicationOutsideTheCurrentDirectory(const std::wstring& fileName);
