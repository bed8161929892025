#pragma once

// One table of byte-range lock and append cases, compiled into the host test against the fake
// platform and into the Windows test against the real adapter, so that the fake cannot drift from
// what Windows does. Each case opens handles of one file, takes and lets go of locks and appends
// through them, and says what every call answers and what the file holds at the end. A case where
// Wine differs from Windows says how; the Windows side skips it under Wine with that reason.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "log/QmLmLogTurn.h"
#include "platform/File.h"

namespace filecases {

// The offsets of the log's turns, spelled out: the table checks the locks at the offsets where
// the log takes them, and says so should they move.
constexpr std::uint64_t kFirstTurn = 0x7FFFFFFFFFFFFFFEull;
constexpr std::uint64_t kWriterMark = 0x7FFFFFFFFFFFFFFDull;
constexpr std::uint64_t kFallbackTurn = 0x7FFFFFFFFFFFFFFCull;
constexpr std::uint64_t kControlByte = 0x7FFFFFFFFFFFFFF5ull;
constexpr std::uint64_t kLastToken = 6;
static_assert(kFirstTurn == LogInternals::kFirstTurn && kWriterMark == LogInternals::kWriterMark &&
                  kFallbackTurn == LogInternals::kFallbackTurn &&
                  kControlByte == LogInternals::kControlByte &&
                  kLastToken == 2 * LogInternals::kTokens,
              "the log's turns moved: move the cases with them");

enum class Op { Open, Close, Lock, Unlock, Write };
using platform::RangeLock;

struct Step {
    Op op;
    int handle;  // 0 or 1: two handles of the same file
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    RangeLock lock = RangeLock::Taken;  // what Lock answers
    const char* bytes = "";             // what Write appends
    bool written = true;                // whether Write writes them (all, or none)
};

inline Step Open(int handle) { return {Op::Open, handle}; }
inline Step Close(int handle) { return {Op::Close, handle}; }
inline Step Lock(int handle, std::uint64_t offset, std::uint64_t length, RangeLock answer) {
    return {Op::Lock, handle, offset, length, answer};
}
inline Step Unlock(int handle, std::uint64_t offset, std::uint64_t length) {
    return {Op::Unlock, handle, offset, length};
}
inline Step Write(int handle, const char* bytes, bool written) {
    return {Op::Write, handle, 0, 0, RangeLock::Taken, bytes, written};
}

struct Case {
    const char* name;
    std::vector<Step> steps;            // handle 0 is open before the first step
    const char* contents;               // what the file holds once both handles are closed
    const char* wineDiffers = nullptr;  // how Wine answers otherwise; null: as Windows does
};

inline void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
inline std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

constexpr RangeLock kTaken = RangeLock::Taken, kHeld = RangeLock::HeldElsewhere;

const char kWineWritesIntoLocks[] =
    "Wine: a byte-range lock does not stop another handle's writes into the locked range";

inline std::vector<Case> Cases() {
    return {
        // The first turn of this build: the turn byte with the writer mark below it, one lock.
        {"FirstTurnWithItsWriterMarkIsOneTwoByteLock",
         {Open(1), Lock(0, kWriterMark, 2, kTaken), Lock(1, kFirstTurn, 1, kHeld),
          Lock(1, kWriterMark, 1, kHeld), Lock(1, kWriterMark, 2, kHeld),
          Lock(1, kFallbackTurn, 1, kTaken), Lock(1, kFirstTurn + 1, 1, kTaken)},
         ""},
        {"FallbackTurnLeavesTheFirstTurnFree",
         {Open(1), Lock(0, kFallbackTurn, 1, kTaken), Lock(1, kFallbackTurn, 1, kHeld),
          Lock(1, kWriterMark, 2, kTaken)},
         ""},
        // The fallback turn under token 2: the turn and the two bytes below it, which a look
        // tells one by one.
        {"FallbackTurnUnderATokenHoldsTheTokensBytes",
         {Open(1), Lock(0, kFallbackTurn - 2, 3, kTaken), Lock(1, kFallbackTurn, 1, kHeld),
          Lock(1, kFallbackTurn - 1, 1, kHeld), Lock(1, kFallbackTurn - 2, 1, kHeld),
          Lock(1, kFallbackTurn - 3, 1, kTaken), Lock(1, kWriterMark, 2, kTaken)},
         ""},
        // A lock over the whole range, control byte to turn, shuts out every writer.
        {"ControlByteBlocksALockOverTheWholeRangeUntilLetGo",
         {Open(1), Lock(0, kControlByte, 1, kTaken), Lock(1, kControlByte, 10, kHeld),
          Unlock(0, kControlByte, 1), Lock(1, kControlByte, 10, kTaken),
          Lock(0, kFirstTurn, 1, kHeld), Lock(0, kControlByte, 1, kHeld)},
         ""},
        {"OverlappingRangesExcludeEachOther",
         {Open(1), Lock(0, 100, 10, kTaken), Lock(1, 105, 10, kHeld), Lock(1, 95, 6, kHeld),
          Lock(1, 109, 1, kHeld), Lock(1, 90, 30, kHeld)},
         ""},
        {"AdjacentRangesDoNot",
         {Open(1), Lock(0, 100, 10, kTaken), Lock(1, 110, 5, kTaken), Lock(1, 90, 10, kTaken)},
         ""},
        // An exclusive lock overlaps no other lock, not even one of its own handle.
        {"OwnLockIsNoExceptionToOverlap",
         {Lock(0, 100, 10, kTaken), Lock(0, 105, 1, kHeld), Lock(0, 110, 1, kTaken)},
         ""},
        {"LetGoRangeIsFreeForTheOtherHandle",
         {Open(1), Lock(0, kFirstTurn, 1, kTaken), Unlock(0, kFirstTurn, 1),
          Lock(1, kFirstTurn, 1, kTaken)},
         ""},
        // Only the handle that took a lock, over exactly its range, lets it go.
        {"UnlockOfAnotherHandleOrAnotherRangeKeepsTheLock",
         {Open(1), Lock(0, 100, 10, kTaken), Unlock(1, 100, 10), Lock(1, 100, 1, kHeld),
          Unlock(0, 100, 5), Lock(1, 109, 1, kHeld), Unlock(0, 100, 10), Lock(1, 100, 10, kTaken)},
         ""},
        // Windows may take a while to let a closed handle's locks go; the log lets go first.
        {"CloseLetsTheHandlesLocksGo",
         {Open(1), Lock(0, kWriterMark, 2, kTaken), Lock(0, kFallbackTurn, 1, kTaken), Close(0),
          Lock(1, kWriterMark, 2, kTaken), Lock(1, kFallbackTurn, 1, kTaken)},
         ""},
        {"OpenBesideALockAppendsBelowIt",
         {Lock(0, kWriterMark, 2, kTaken), Open(1), Write(1, "one\r\n", true),
          Write(0, "two\r\n", true)},
         "one\r\ntwo\r\n"},
        {"WriteIntoAnotherHandlesLockIsRefusedWhole",
         {Open(1), Write(0, "old", true), Lock(0, 3, 10, kTaken), Write(1, "new", false),
          Write(0, "own", true)},
         "oldown",
         kWineWritesIntoLocks},
        {"WriteReachingIntoALockIsRefusedWhole",
         {Open(1), Lock(0, 5, 10, kTaken), Write(1, "abcd", true), Write(1, "ef", false),
          Write(1, "e", true)},
         "abcde",
         kWineWritesIntoLocks},
        {"WriteBesideALockGoesThrough",
         {Open(1), Lock(0, 10, 2, kTaken), Write(1, "0123456789", true)},
         "0123456789"},
    };
}

// Runs the case on the file at path through the platform; contents reads the file as the
// platform holds it.
inline void Run(const Case& c, const std::wstring& path,
                const std::function<std::string()>& contents) {
    platform::FileHandle handles[2] = {platform::OpenFileForWriting(path), nullptr};
    ASSERT_NE(handles[0], nullptr);
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const Step& step = c.steps[i];
        platform::FileHandle& handle = handles[step.handle];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (step.op) {
            case Op::Open:
                handle = platform::OpenFileForWriting(path);
                ASSERT_NE(handle, nullptr);
                break;
            case Op::Close:
                EXPECT_TRUE(platform::CloseFile(handle));
                handle = nullptr;
                break;
            case Op::Lock:
                EXPECT_EQ(platform::TryLockRange(handle, step.offset, step.length), step.lock);
                break;
            case Op::Unlock:
                platform::UnlockRange(handle, step.offset, step.length);
                break;
            case Op::Write: {
                const std::string bytes = step.bytes;
                std::uint32_t written = 0xEEEE;
                EXPECT_EQ(platform::WriteAtEnd(handle, bytes.data(),
                                               static_cast<std::uint32_t>(bytes.size()), written),
                          step.written);
                EXPECT_EQ(written, step.written ? bytes.size() : 0u);
                break;
            }
        }
    }
    for (platform::FileHandle handle : handles) {
        if (handle != nullptr) {
            EXPECT_TRUE(platform::CloseFile(handle));
        }
    }
    EXPECT_EQ(contents(), c.contents);
}

// A disk with room bytes left and a file of one byte "x" at path: a longer append stops
// part-way, says how far it got, and the file is cut back to what it held.
inline void ExpectPartialWrite(const std::wstring& path, std::uint32_t room,
                               const std::function<std::string()>& contents) {
    const platform::FileHandle file = platform::OpenFileForWriting(path);
    ASSERT_NE(file, nullptr);
    const std::string bytes(room + 1000, 'a');
    std::uint32_t written = 0;
    EXPECT_FALSE(platform::WriteAtEnd(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                      written));
    EXPECT_EQ(written, room);
    std::uint64_t size = 0;
    EXPECT_TRUE(platform::FileSize(file, size));
    EXPECT_EQ(size, 1u + room);
    EXPECT_TRUE(platform::Truncate(file, 1));
    EXPECT_TRUE(platform::CloseFile(file));
    EXPECT_EQ(contents(), "x");
}

}  // namespace filecases
