#pragma once

#include <string>

namespace platform {

// Joins a directory and a file name: an empty directory gives the file name alone; a directory
// ending in '\', '/' or ':' is followed directly by the name; any other gets one '\' between.
// Throws Exception when either holds a character that cannot stand in a path, or when the joined
// path is longer than a Windows path may be (259 characters).
std::wstring JoinPath(const std::wstring& directory, const std::wstring& fileName);

}  // namespace platform
