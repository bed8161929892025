#pragma once

#include <string>

namespace platform {

// Appends bytes to the file at path in text mode (each LF written as CR LF), with no sharing
// restriction; creates a missing file but not a missing directory. Opened, written in one
// append that no other writer can split or overwrite, and closed in this one call. False when
// any of the three failed.
bool AppendToTextFile(const std::wstring& path, const std::string& bytes);

}  // namespace platform
