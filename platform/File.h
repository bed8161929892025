#pragma once

#include <string>

namespace platform {

// Appends bytes to the file at path in text mode (each LF written as CR LF), with no sharing
// restriction; creates a missing file but not a missing directory. Opened, written in one
// append at the end of the file and closed in this one call. False when the bytes were not
// all written.
//
// Writers take turns through a byte-range lock, and a write that fails part-way is undone
// while the turn is held, so the bytes land whole or not at all. Waiting for the turn is bounded
// over the whole life of the process: kStalledTurnWaitBudgetMs in all while the file does not
// grow (a holder that sits on the turn or locks the whole file), kBusyTurnWaitBudgetMs in all
// while other writers take their turns and append. Once either is spent, or where the file
// system refuses byte-range locks, the bytes are appended without the turn. The bound lives here,
// with the lock it bounds: no caller can be held up by a stranger's lock.
constexpr unsigned long kStalledTurnWaitBudgetMs = 1000;
constexpr unsigned long kBusyTurnWaitBudgetMs = 10000;
bool AppendToTextFile(const std::wstring& path, const std::string& bytes);

}  // namespace platform
