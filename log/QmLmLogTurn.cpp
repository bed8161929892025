#include "QmLmLogTurn.h"

#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Process.h"

namespace LogInternals {
namespace {

using platform::FileHandle;
using platform::RangeLock;

// A turn as a writer of this build takes it: the range it locks, the byte that tells a writer of
// this build there, and the tokens that a look there counts.
struct Turn {
    std::uint64_t offset;
    std::uint64_t length;
    std::uint64_t mark;          // held by every writer of this build that is on the turn
    bool strangersHoldIt;        // whether others take the turn without the mark
    std::uint64_t maxTokenSeen;  // the tokens of writers on it: 1 to this
};

// The first turn is locked with the writer mark below it in one call, so the mark is held exactly
// while the turn is; its writers' tokens show on the fallback turn, which they hold too. The
// fallback turn is its own mark: only this build knows it. It is taken with the token's bytes.
constexpr Turn kFirst = {kWriterMark, 2, kWriterMark, true, kTokens};
constexpr Turn Fallback(std::uint64_t token) {
    return {kFallbackTurn - token, token + 1, kFallbackTurn, false, 2 * kTokens};
}

constexpr int kQuickTries = 4;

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

// What a look at a turn saw: not seen (the control byte was held), the turn free, or held with
// no token (0) or with the token of its writer.
constexpr int kNotSeen = -1;
constexpr int kFree = -2;

void Unlock(FileHandle file, std::uint64_t offset, std::uint64_t length) {
    platform::UnlockRange(file, offset, length);
}

// The token of the writer on the fallback turn, 0 for none: how many of the bytes below the turn
// are held with it, found by halving.
int TokenHeld(FileHandle file) {
    std::uint64_t low = 0;
    std::uint64_t high = 2 * kTokens;
    while (low < high) {
        const std::uint64_t middle = (low + high + 1) / 2;
        const std::uint64_t at = kFallbackTurn - middle;
        const RangeLock lock = platform::TryLockRange(file, at, 1);
        if (lock == RangeLock::Taken) {
            Unlock(file, at, 1);
            high = middle - 1;
        } else {
            low = middle;
        }
    }
    return static_cast<int>(low);
}

// A look at who holds a turn, with the control byte held, so that no other look's lock on a
// token byte is taken for a writer's. The mark free and the turn byte held is a stranger on the
// turn: no token, as with every stranger. A token that is not of this turn's writers is none.
int LookAt(FileHandle file, const Turn& turn) {
    if (platform::TryLockRange(file, kControlByte, 1) != RangeLock::Taken) {
        return kNotSeen;
    }
    int seen = kFree;
    const RangeLock mark = platform::TryLockRange(file, turn.mark, 1);
    if (mark == RangeLock::Taken) {
        if (turn.strangersHoldIt) {
            const RangeLock held = platform::TryLockRange(file, kFirstTurn, 1);
            if (held == RangeLock::Taken) {
                Unlock(file, kFirstTurn, 1);
            }
            seen = held == RangeLock::HeldElsewhere ? 0 : kFree;
        }
        Unlock(file, turn.mark, 1);
    } else if (mark == RangeLock::HeldElsewhere) {
        seen = TokenHeld(file);
        seen = seen <= static_cast<int>(turn.maxTokenSeen) ? seen : 0;
    }
    Unlock(file, kControlByte, 1);
    return seen;
}

// Whether the turn moved on since the last look that saw it: it is free, or it shows another token
// than then. A holder that keeps the turn shows the same token, or none, however long it holds it
// and whatever it appends to the log.
bool MovedOn(FileHandle file, const Turn& turn, int& lastSeen) {
    const int seen = LookAt(file, turn);
    if (seen == kNotSeen) {
        return false;
    }
    const bool moved = seen == kFree || (lastSeen != kNotSeen && seen != lastSeen);
    lastSeen = seen;
    return moved;
}

// A token at random from first to first + kTokens - 1, but not the one that the last look saw the
// writer before hold: that one would show no change beside a slow writer, and tokens taken in a
// fixed order would show the same one at looks that keep pace with the writers.
std::uint64_t DrawToken(std::uint64_t first, int seenBefore, RunWaits& waits) {
    std::uint32_t& draw = waits.tokenDraws;
    if (draw == 0) {
        draw = (platform::CurrentProcessId() * 2654435761u) ^
               static_cast<std::uint32_t>(platform::TickCountMs());
        draw = draw == 0 ? 1 : draw;
    }
    draw ^= draw << 13;
    draw ^= draw >> 17;
    draw ^= draw << 5;
    const std::uint64_t before = seenBefore > 0 ? static_cast<std::uint64_t>(seenBefore) : 0;
    const bool avoid = before >= first && before < first + kTokens;
    std::uint64_t token = first + draw % (avoid ? kTokens - 1 : kTokens);
    if (avoid && token >= before) {
        ++token;
    }
    return token;
}

// Takes the turn, polling while it is held. A look every kLookIntervalMs asks whether it moved on;
// kStallMs without that ends the wait as stalled. The first look comes kLookIntervalMs after the
// first refusal: most waits end before it, in a storm nearly all. Without mayWait, one try only.
// The time spent counts against the run's cap; the clock is read only once the turn was refused, as
// most records never wait. On the fallback turn, the writer's token is drawn anew from tokens on
// when a look sees the writer on the turn hold the same; tokens is 0 for the first turn. lastSeen
// is what the last look saw, kNotSeen when none did. The first refusal is tried again quickTries
// times at once.
Outcome TakeTurn(FileHandle file, Turn& turn, std::uint64_t tokens, int quickTries, bool mayWait,
                 RunWaits& waits, int& lastSeen) {
    std::uint64_t start = 0;
    std::uint64_t lastProgress = 0;
    std::uint64_t lastLook = 0;
    for (bool refused = false;; refused = true) {
        RangeLock lock = platform::TryLockRange(file, turn.offset, turn.length);
        for (int quick = refused ? 0 : quickTries; quick > 0 && lock == RangeLock::HeldElsewhere;
             --quick) {
            lock = platform::TryLockRange(file, turn.offset, turn.length);
        }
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
            lastLook = now;
        }
        if (waits.waitedMs + (now - start) >= kRunWaitCapMs) {
            waits.waitedMs += now - start;
            return Outcome::Capped;
        }
        if (now - lastLook >= kLookIntervalMs) {
            lastLook = now;
            if (MovedOn(file, turn, lastSeen)) {
                lastProgress = now;
            }
            if (tokens != 0 && lastSeen == static_cast<int>(turn.length - 1)) {
                turn = Fallback(DrawToken(tokens, lastSeen, waits));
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

// Both turns, the first as far as it is to be had: once it is stalled, on the fallback alone. The
// token is drawn from the range of the turns held: after the token of the first turn's writer
// before, or after the fallback's.
bool AppendTakingTurns(FileHandle file, const std::string& text, RunWaits& waits) {
    int firstSeen = kNotSeen;
    Turn firstTurn = kFirst;
    const Outcome first =
        TakeTurn(file, firstTurn, 0, 0, !waits.firstTurnStalled, waits, firstSeen);
    if (first == Outcome::Unsupported) {
        // A file system without byte-range locks: nothing to take turns with.
        std::uint32_t written = 0;
        return WriteAtEnd(file, text, written);
    }
    if (first == Outcome::Capped) {
        return false;
    }
    waits.firstTurnStalled = waits.firstTurnStalled || first == Outcome::Stalled;
    // On both turns the token differs from that of the first turn's writer before. There the
    // fallback turn is mostly free, but for a look that holds a byte of the token for a moment:
    // everyone waits for this writer, so it tries again at once rather than after a poll.
    const std::uint64_t tokens = first == Outcome::Taken ? 1 : kTokens + 1;
    const int quickTries = first == Outcome::Taken ? kQuickTries : 0;
    Turn fallbackTurn =
        Fallback(DrawToken(tokens, first == Outcome::Taken ? firstSeen : kNotSeen, waits));
    int fallbackSeen = kNotSeen;
    const Outcome fallback = TakeTurn(file, fallbackTurn, tokens, quickTries,
                                      !waits.fallbackTurnStalled, waits, fallbackSeen);
    bool complete = false;
    if (fallback == Outcome::Taken) {
        complete = AppendOnTurn(file, text);
        Unlock(file, fallbackTurn.offset, fallbackTurn.length);
    }
    waits.fallbackTurnStalled = waits.fallbackTurnStalled || fallback == Outcome::Stalled;
    if (first == Outcome::Taken) {
        Unlock(file, kFirst.offset, kFirst.length);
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
