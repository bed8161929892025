#pragma once

// How records reach the log file when several processes write to it at once: the turns they take,
// how long a run waits for one, and what becomes of a record that gets none. Declared here for the
// writer and its tests; nothing else in the system calls it.
#include <cstdint>
#include <string>

namespace LogInternals {

// Writers take turns through exclusive byte-range locks far beyond any data, so readers are never
// blocked. The first turn is the byte that every build of the program takes; this build locks the
// byte below it too, as a mark that a writer, not a stranger, holds the turn. Every writer of this
// build also takes the fallback turn, the only one left when the first turn is stalled, so that
// writers on either turn still exclude each other. It takes the fallback turn together with the
// token bytes below it, as many as its token says: 1 to kTokens on both turns, kTokens + 1 to
// 2 * kTokens on the fallback alone, another token than the writer before it on that turn had. A
// turn that passes from writer to writer shows a new token now and then; a turn that is kept never
// does. The control byte is held only for a look: a look that finds it held learns nothing
// (another look is under way, or one lock covers the whole range).
constexpr std::uint64_t kFirstTurn = 0x7FFFFFFFFFFFFFFEull;
constexpr std::uint64_t kWriterMark = kFirstTurn - 1;
constexpr std::uint64_t kFallbackTurn = kFirstTurn - 2;
constexpr std::uint64_t kTokens = 3;
constexpr std::uint64_t kControlByte = kFallbackTurn - 2 * kTokens - 1;

// A turn is stalled when, for kStallMs in a row, no look at it (one per kLookIntervalMs) finds that
// it moved on: free, or held with another token than at the look before. Whoever keeps it, on
// whichever of its bytes and whatever it appends to the log meanwhile, does not move on: a
// stranger on the turn byte, on the writer mark or on the fallback turn, one lock over the whole
// file, or a writer of this build that has stopped on its turns or writes one record for longer
// than a stall. Each turn is waited for in that way once per run; afterwards it is tried once per
// record. Waiting behind writers that pass the turn on is not a stall and goes on, within
// kRunWaitCapMs of waiting in all over the run: three times what each run of a storm of 64 runs of
// 3,000 records waits under Wine.
constexpr std::uint32_t kPollIntervalMs = 1;
constexpr std::uint32_t kLookIntervalMs = 50;
constexpr std::uint32_t kStallMs = 1000;
constexpr std::uint64_t kRunWaitCapMs = 180000;

// What one run has spent and learnt while waiting, kept from one record to the next.
struct RunWaits {
    std::uint64_t waitedMs = 0;
    bool firstTurnStalled = false;
    bool fallbackTurnStalled = false;
    std::uint32_t tokenDraws = 0;  // the state of the run's draw of tokens; 0 until the first
};

// Appends bytes to the log file at path, each LF written as CR LF, in one write at the end of the
// file, with the file opened and closed around it. Whole or not at all: a record is written only
// while both turns are held (or where the file system takes no byte-range locks), and a write that
// stops part-way is cut back. A record that gets no turn is dropped, and so is every record when
// the path is not a disk file (a pipe, a FIFO, a console, a device), at once. False when the bytes
// were not all written.
bool AppendToLog(const std::wstring& path, const std::string& bytes, RunWaits& waits);

// The same with this process's own waits.
bool AppendToLog(const std::wstring& path, const std::string& bytes);

}  // namespace LogInternals
