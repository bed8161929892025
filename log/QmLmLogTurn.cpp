#include "log/QmLmLogTurn.h"

#include "platform/Clock.h"
#include "platform/File.h"

namespace LogInternals {
namespace {

using platform::FileHandle;
using platform::RangeLock;

struct Turn {
    std::uint64_t offset;
    std::uint64_t length;
    std::uint64_t mark;    // held by every writer of this build that is on the turn
    bool strangersHoldIt;  // whether others take the turn without the mark
};

// The first turn is locked with the writer mark below it in one call, so the mark is held exactly
// while the turn is. The fallback turn is its own mark: only this build knows it.
constexpr Turn kFirst = {kWriterMark, 2, kWriterMark, true};
constexpr Turn kFallback = {kFallbackTurn, 1, kFallbackTurn, false};

enum class Outcome { Taken, Stalled, Capped, Unsupported };

// Text mode, done here so that the whole text goes out in one write.
std::string WithCrLfLineEnds(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32 + 2);
    for (const char c : bytes) {
        if (c == '\n') {
            text += '\r';
        }
        text += c;
    }
    return text;
}

enum class Look { Stranger, Writer, PassesOn };

// A look at who holds a turn. Its mark held with the control byte free is a writer on it (or a
// stranger on the mark: only the log growing tells them apart); both held is one lock over the
// whole range. A free mark held for the look itself shuts writers of this build out, so a turn
// still refused then is held by a stranger. Anything else says the turn passes on.
Look LookAt(FileHandle file, const Turn& turn) {
    const RangeLock mark = platform::TryLockRange(file, turn.mark, 1);
    if (mark == RangeLock::Taken) {
        bool stranger = false;
        if (turn.strangersHoldIt) {
            const RangeLock held = platform::TryLockRange(file, kFirstTurn, 1);
            stranger = held == RangeLock::HeldElsewhere;
            if (held == RangeLock::Taken) {
                platform::UnlockRange(file, kFirstTurn, 1);
            }
        }
        platform::UnlockRange(file, turn.mark, 1);
        return stranger ? Look::Stranger : Look::PassesOn;
    }
    if (mark != RangeLock::HeldElsewhere) {
        return Look::PassesOn;
    }
    const RangeLock control = platform::TryLockRange(file, kControlByte, 1);
    if (control == RangeLock::Taken) {
        platform::UnlockRange(file, kControlByte, 1);
    }
    return control == RangeLock::HeldElsewhere ? Look::Stranger : Look::Writer;
}

// What the looks at a turn have seen so far, while one record waits for it.
struct Watch {
    bool writerSeen = false;
    std::uint64_t logSize = 0;
};

// Whether the turn moved on since the look before. It did when it was free at the look, or when a
// writer of this build was seen writing: on the turn at this look and the one before (another
// waiting writer's own look holds the mark for a moment, and beside a stranger on the turn that is
// all a look could meet), with the log's size changed in between (a record makes it grow, a write
// cut back makes it shrink). A writer that holds its turns without writing has stopped
// (suspended, or stuck in a write to a share) and is no progress, nor is a stranger on any of the
// turns' bytes.
bool MovedOn(FileHandle file, const Turn& turn, Watch& watch) {
    const Look look = LookAt(file, turn);
    std::uint64_t logSize = watch.logSize;
    const bool changed = platform::FileSize(file, logSize) && logSize != watch.logSize;
    const bool writing = look == Look::Writer && watch.writerSeen && changed;
    watch.writerSeen = look == Look::Writer;
    watch.logSize = logSize;
    return look == Look::PassesOn || writing;
}

// Takes the turn, polling while it is held. A look every kLookIntervalMs asks whether it moved on;
// kStallMs without that ends the wait as stalled. Without mayWait, one try only. The time spent
// counts against the run's cap; the clock is read only once the turn was refused, as most records
// never wait.
Outcome TakeTurn(FileHandle file, const Turn& turn, bool mayWait, RunWaits& waits) {
    std::uint64_t start = 0;
    std::uint64_t lastProgress = 0;
    std::uint64_t lastLook = 0;
    Watch watch;
    for (bool refused = false;; refused = true) {
        const RangeLock lock = platform::TryLockRange(file, turn.offset, turn.length);
        if (lock != RangeLock::HeldElsewhere) {
            if (refused) {
                waits.waitedMs += platform::TickCountMs() - start;
            }
            return lock == RangeLock::Taken ? Outcome::Taken : Outcome::Unsupported;
        }
        if (!mayWait) {
            return Outcome::Stalled;
        }
        const std::uint64_t now = platform::TickCountMs();
        if (!refused) {
            start = now;
            lastProgress = now;
        }
        if (waits.waitedMs + (now - start) >= kRunWaitCapMs) {
            waits.waitedMs += now - start;
            return Outcome::Capped;
        }
        if (!refused || now - lastLook >= kLookIntervalMs) {
            lastLook = now;
            if (MovedOn(file, turn, watch)) {
                lastProgress = now;
            }
        }
        if (now - lastProgress >= kStallMs) {
            waits.waitedMs += now - start;
            return Outcome::Stalled;
        }
        platform::SleepMs(kPollIntervalMs);
    }
}

bool WriteAtEnd(FileHandle file, const std::string& text, std::uint32_t& written) {
    return platform::WriteAtEnd(file, text.data(), static_cast<std::uint32_t>(text.size()),
                                written);
}

// While on the turn nobody else appends, so a write that stops part-way (a full disk) can be cut
// off again and the next record starts on a line of its own.
bool AppendOnTurn(FileHandle file, const std::string& text) {
    std::uint64_t before = 0;
    if (!platform::FileSize(file, before)) {
        return false;
    }
    std::uint32_t written = 0;
    if (WriteAtEnd(file, text, written)) {
        return true;
    }
    if (written > 0) {
        platform::Truncate(file, before);
    }
    return false;
}

// Both turns, the first as far as it is to be had: once it is stalled, on the fallback alone.
bool AppendTakingTurns(FileHandle file, const std::string& text, RunWaits& waits) {
    const Outcome first = TakeTurn(file, kFirst, !waits.firstTurnStalled, waits);
    if (first == Outcome::Unsupported) {
        // A file system without byte-range locks: nothing to take turns with.
        std::uint32_t written = 0;
        return WriteAtEnd(file, text, written);
    }
    if (first == Outcome::Capped) {
        return false;
    }
    waits.firstTurnStalled = waits.firstTurnStalled || first == Outcome::Stalled;
    const Outcome fallback = TakeTurn(file, kFallback, !waits.fallbackTurnStalled, waits);
    bool complete = false;
    if (fallback == Outcome::Taken) {
        complete = AppendOnTurn(file, text);
        platform::UnlockRange(file, kFallback.offset, kFallback.length);
    }
    waits.fallbackTurnStalled = waits.fallbackTurnStalled || fallback == Outcome::Stalled;
    if (first == Outcome::Taken) {
        platform::UnlockRange(file, kFirst.offset, kFirst.length);
    }
    return complete;
}

RunWaits processWaits;  // guarded by the log lock, as every append is

}  // namespace

bool AppendToLog(const std::wstring& path, const std::string& bytes, RunWaits& waits) {
    // Composed before the file is opened, so that the file is open for the write only.
    const std::string text = WithCrLfLineEnds(bytes);
    const FileHandle file = platform::OpenFileForWriting(path);
    if (file == nullptr) {
        return false;
    }
    // A write into a pipe, a FIFO or a device can wait for a reader without end.
    const bool complete =
        platform::FileType(file) == platform::kFileTypeDisk && AppendTakingTurns(file, text, waits);
    const bool closed = platform::CloseFile(file);
    return complete && closed;
}

bool AppendToLog(const std::wstring& path, const std::string& bytes) {
    return AppendToLog(path, bytes, processWaits);
}

}  // namespace LogInternals
