#pragma once

#include <string>

namespace platform {

// Appends bytes to the file at path in text mode (each LF written as CR LF), with no sharing
// restriction; creates a missing file but not a missing directory. Opened, written in one
// append at the end of the file and closed in this one call. False when the bytes were not
// all written.
//
// Writers take turns through a byte-range lock, and a write that fails part-way is undone
// while the turn is held, so the bytes land whole or not at all. Waiting for another holder's
// turn costs at most kTurnWaitBudgetMs over the whole life of the process; once that is spent,
// or where the file system refuses byte-range locks, the bytes are appended without the turn.
// The bound lives here, with the lock it bounds: no caller can be held up by a stranger's lock.
constexpr unsigned long kTurnWaitBudgetMs = 1000;
bool AppendToTextFile(const std::wstring& path, const std::string& bytes);

}  // namespace platform
