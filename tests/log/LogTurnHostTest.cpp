// The log's turns against the host fake, which behaves as Windows does: byte-range locks bind
// every other handle, writes into a locked range are refused, a full disk stops a write part-way,
// and time moves only when a writer sleeps. The other writers and holders of the log are handles
// of the test that act, one step at a time, whenever the writer under test sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "log/QmLmLogTurn.h"
#include "platform/File.h"
#include "platform/fake/FakePlatform.h"

namespace {

using LogInternals::kControlByte;
using LogInternals::kFallbackTurn;
using LogInternals::kFirstTurn;
using LogInternals::kTokens;
using LogInternals::kWriterMark;
using LogInternals::RunWaits;

// The first turn is the byte that every build takes, deployed ones included; the test's own figure.
static_assert(kFirstTurn == 0x7FFFFFFFFFFFFFFEull, "the turn byte of every build");

// The bounds that the log promises, as its readers are told them. The fake's clock moves only when
// the writer sleeps, so a wait for a turn that never moves on is exactly these long.
constexpr std::uint64_t kStallBoundMs = 1000;  // one turn
constexpr std::uint64_t kRunCapMs = 180000;    // over the run

const std::wstring kLog = L"D:\\Logs\\Legacy.log";
constexpr std::uint64_t kWholeFile = UINT64_MAX;

std::string& LogBytes() { return fake::Get().files[kLog].bytes; }

// Another handle of the log: a neighbour process. Its appends go straight into the file, so that
// the fake's onWrite sees the writer under test alone.
std::vector<platform::FileHandle>& NeighbourHandles() {
    static std::vector<platform::FileHandle> handles;
    return handles;
}

bool IsNeighbour(platform::FileHandle handle) {
    const auto& handles = NeighbourHandles();
    return std::find(handles.begin(), handles.end(), handle) != handles.end();
}

struct Neighbour {
    Neighbour() { NeighbourHandles().push_back(file); }
    ~Neighbour() { platform::CloseFile(file); }
    Neighbour(const Neighbour&) = delete;
    Neighbour& operator=(const Neighbour&) = delete;

    platform::FileHandle file = platform::OpenFileForWriting(kLog);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> held;  // (offset, length)

    bool Take(std::uint64_t at, std::uint64_t size) {
        if (platform::TryLockRange(file, at, size) != platform::RangeLock::Taken) {
            return false;
        }
        held.emplace_back(at, size);
        return true;
    }
    void Release() {
        for (const auto& lock : held) {
            platform::UnlockRange(file, lock.first, lock.second);
        }
        held.clear();
    }
    void Append(const std::string& bytes) { LogBytes() += bytes; }
};

// The fallback turn as a writer of this build takes it under a token: with the token's bytes below
// it, 1 to 3 when it holds the first turn too, 4 to 6 on the fallback alone.
constexpr std::uint64_t kLastToken = 2 * kTokens;
static_assert(kTokens == 3, "the tokens of writers on both turns, 1 to 3");

bool TakeFallback(Neighbour& writer, std::uint64_t token) {
    return writer.Take(kFallbackTurn - token, token + 1);
}

// Writers of this build passing their turns from one to the next for the given time: on both
// turns, or on the fallback alone. Each holds them for everyMs, under a token of its own, and
// appends a record as it lets go. The tokens go round, so that looks 50 ms apart always meet two
// different ones. At the end the last one lets go too,
// or, as a writer that is suspended on its turn would, keeps it and writes nothing more.
class TurnPassers {
public:
    enum class End { LetsGo, StopsOnTheTurn };

    TurnPassers(bool onBothTurns, std::uint64_t forMs, std::uint64_t everyMs = 1,
                End end = End::LetsGo)
        : m_onBothTurns(onBothTurns),
          m_until(fake::Get().tickCount + forMs),
          m_everyMs(everyMs),
          m_end(end),
          m_writers(8) {
        fake::Get().onSleep = [this] { Step(); };
        Pass();
    }
    int Records() const { return m_records; }

private:
    void Step() {
        if (fake::Get().tickCount - m_passedAt >= m_everyMs) {
            Pass();
        }
    }
    void Pass() {
        const bool over = fake::Get().tickCount >= m_until;
        if (over && m_end == End::StopsOnTheTurn) {
            return;
        }
        Neighbour& holder = m_writers[m_next % m_writers.size()];
        if (!holder.held.empty()) {
            holder.Append("passer-" + std::to_string(m_records++) + "\r\n");
            holder.Release();
        }
        if (over) {
            return;
        }
        m_passedAt = fake::Get().tickCount;
        ++m_next;
        Neighbour& next = m_writers[m_next % m_writers.size()];
        if (!m_onBothTurns || next.Take(kWriterMark, 2)) {
            TakeFallback(next, (m_onBothTurns ? 1 : kTokens + 1) + m_next % kTokens);
        }
    }

    bool m_onBothTurns;
    std::uint64_t m_until;
    std::uint64_t m_everyMs;
    End m_end;
    std::deque<Neighbour> m_writers;
    size_t m_next = 0;
    std::uint64_t m_passedAt = 0;
    int m_records = 0;
};

// The locks that the writer under test holds while it writes, as (offset, length) pairs; the
// fallback turn under a token as under the last token of its range, whichever token it is.
using Held = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

std::pair<std::uint64_t, std::uint64_t> AsHeld(const fake::RangeLockHeld& lock) {
    const std::uint64_t token = lock.length - 1;
    if (lock.offset + token != kFallbackTurn || token == 0 || token > kLastToken) {
        return {lock.offset, lock.length};
    }
    const std::uint64_t last = token <= kTokens ? kTokens : kLastToken;
    return {kFallbackTurn - last, last + 1};
}

class LogTurnHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        NeighbourHandles().clear();
        fake::Get().onWrite = [this] {
            m_heldWhileWriting.emplace_back();
            for (const fake::RangeLockHeld& lock : fake::Get().files[kLog].locks) {
                if (!IsNeighbour(lock.handle)) {
                    m_heldWhileWriting.back().push_back(AsHeld(lock));
                } else if (lock.offset + lock.length - 1 == kFallbackTurn) {
                    m_othersOnTheFallbackWhileWriting = true;
                }
            }
        };
    }

    // Appends one record and says how long it waited, from the fake's clock.
    bool Append(const std::string& bytes, std::uint64_t* waitedMs = nullptr) {
        const std::uint64_t start = fake::Get().tickCount;
        const int locksLeft = fake::Get().locksLeftAtClose;
        const bool written = LogInternals::AppendToLog(kLog, bytes, m_waits);
        if (waitedMs != nullptr) {
            *waitedMs = fake::Get().tickCount - start;
        }
        EXPECT_EQ(fake::Get().openFiles, static_cast<int>(NeighbourHandles().size()))
            << "the log's handle was not closed";
        EXPECT_EQ(fake::Get().locksLeftAtClose, locksLeft) << "a turn was not given back";
        return written;
    }

    Neighbour& AddNeighbour() { return m_strangers.emplace_back(); }

    RunWaits m_waits;
    std::deque<Neighbour> m_strangers;
    std::vector<Held> m_heldWhileWriting;
    bool m_othersOnTheFallbackWhileWriting = false;
};

const Held kBothTurns = {{kWriterMark, 2}, {kFallbackTurn - kTokens, kTokens + 1}};
const Held kFallbackOnly = {{kFallbackTurn - kLastToken, kLastToken + 1}};

TEST_F(LogTurnHostTest, RecordGoesOutWholeInOneWriteOnBothTurnsWithLineFeedsAsCrLf) {
    LogBytes() = "old\r\n";
    std::uint64_t waited = 1;
    EXPECT_TRUE(Append("a\nb\r\n", &waited));
    EXPECT_EQ(LogBytes(), "old\r\na\r\nb\r\r\n");
    EXPECT_EQ(waited, 0u);
    EXPECT_EQ(m_heldWhileWriting, std::vector<Held>{kBothTurns});
}

struct TypeCase {
    const char* name;
    std::uint32_t type;
};

class LogTypeHostTest : public LogTurnHostTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(LogTypeHostTest, AnythingButADiskFileIsRefusedAtOnce) {
    fake::Get().files[kLog].type = GetParam().type;
    std::uint64_t waited = 1;
    EXPECT_FALSE(Append("record\n", &waited));
    EXPECT_EQ(waited, 0u);
    EXPECT_TRUE(m_heldWhileWriting.empty()) << "written to";
}

INSTANTIATE_TEST_SUITE_P(Types, LogTypeHostTest,
                         ::testing::Values(TypeCase{"Pipe", platform::kFileTypePipe},
                                           TypeCase{"Character", platform::kFileTypeChar},
                                           TypeCase{"Unknown", platform::kFileTypeUnknown}),
                         [](const ::testing::TestParamInfo<TypeCase>& testCase) {
                             return testCase.param.name;
                         });

// A stranger on the first turn, as a process of an older build that hangs holding it would be;
// one that trickles bytes into the log all the while must not look like a writer passing it on.
class LogSquatterHostTest : public LogTurnHostTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LogSquatterHostTest, StrangerOnTheFirstTurnCostsOneStallAndRecordsGoOnTheFallback) {
    const bool trickles = GetParam();
    Neighbour& squatter = AddNeighbour();
    ASSERT_TRUE(squatter.Take(kFirstTurn, 1));
    fake::Get().onSleep = [&] {
        if (trickles) {
            squatter.Append(".");
        }
    };
    std::uint64_t waited = 0;
    EXPECT_TRUE(Append("one\n", &waited));
    EXPECT_EQ(waited, kStallBoundMs);
    std::uint64_t again = 1;
    EXPECT_TRUE(Append("two\n", &again));
    EXPECT_EQ(again, 0u) << "the stalled first turn was waited for again";
    EXPECT_EQ(m_heldWhileWriting, (std::vector<Held>{kFallbackOnly, kFallbackOnly}));
    EXPECT_EQ(LogBytes(), std::string(trickles ? waited : 0, '.') + "one\r\ntwo\r\n");

    // Once it leaves, the first turn is taken again.
    squatter.Release();
    EXPECT_TRUE(Append("three\n"));
    EXPECT_EQ(m_heldWhileWriting.back(), kBothTurns);
}

TEST_F(LogTurnHostTest, WriterWaitsBehindWritersThatPassTheFirstTurnOnForLongerThanAStall) {
    const std::uint64_t busyMs = 5000;
    TurnPassers passers(true, busyMs);
    std::uint64_t waited = 0;
    EXPECT_TRUE(Append("mine\n", &waited));
    EXPECT_GE(waited, busyMs);
    EXPECT_FALSE(m_waits.firstTurnStalled);
    EXPECT_EQ(m_heldWhileWriting, std::vector<Held>{kBothTurns});
    EXPECT_GT(passers.Records(), 1000);
    EXPECT_EQ(LogBytes().substr(LogBytes().size() - 6), "mine\r\n");
}

// The squatter holds the writer mark too, so that each look at the first turn reads the tokens of
// the writers on the fallback alone, and must not count them.
TEST_F(LogTurnHostTest, WritersOnTheFallbackAreNoProgressOnTheFirstTurnButAreWaitedFor) {
    Neighbour& squatter = AddNeighbour();
    ASSERT_TRUE(squatter.Take(kWriterMark, 2));
    const std::uint64_t busyMs = 3000;
    TurnPassers passers(false, busyMs);
    std::uint64_t waited = 0;
    EXPECT_TRUE(Append("mine\n", &waited));
    EXPECT_TRUE(m_waits.firstTurnStalled);
    EXPECT_FALSE(m_waits.fallbackTurnStalled);
    EXPECT_EQ(waited, busyMs) << "not on the fallback turn as soon as its writers let go";
    EXPECT_FALSE(m_othersOnTheFallbackWhileWriting);
    EXPECT_EQ(m_heldWhileWriting, std::vector<Held>{kFallbackOnly});
    EXPECT_EQ(LogBytes().substr(LogBytes().size() - 6), "mine\r\n");
}

// Another writer of this build waiting beside the squatter holds the control byte, the writer mark
// and, as it probes them, token bytes for a moment at each of its own looks, here one millisecond
// in seven. Our looks (every 50 ms) meet it now and then: that is no sign that the turn passes on,
// not even while the squatter's trickle makes the log grow.
TEST_P(LogSquatterHostTest, OtherWritersLooksBesideASquatterAreNoProgress) {
    const bool trickles = GetParam();
    Neighbour& squatter = AddNeighbour();
    ASSERT_TRUE(squatter.Take(kFirstTurn, 1));
    Neighbour& looker = AddNeighbour();
    Neighbour& lookersMark = AddNeighbour();
    int sleeps = 0;
    fake::Get().onSleep = [&] {
        looker.Release();
        lookersMark.Release();
        if (++sleeps % 7 == 0) {
            looker.Take(kControlByte, 1);
            looker.Take(kFallbackTurn - 1, 1);
            lookersMark.Take(kWriterMark, 1);
        }
        if (trickles) {
            squatter.Append(".");
        }
    };
    std::uint64_t waited = 0;
    EXPECT_TRUE(Append("one\n", &waited));
    EXPECT_EQ(waited, kStallBoundMs);
    EXPECT_TRUE(m_waits.firstTurnStalled);
}

INSTANTIATE_TEST_SUITE_P(Squatters, LogSquatterHostTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& testCase) {
                             return testCase.param ? "Trickling" : "Silent";
                         });

// Holders that keep their locks and never move on, each lock by a handle of its own: strangers on
// each of the bytes that writers of this build take, one lock over the whole file, and a writer of
// this build that has stopped on its turns (suspended, or stuck in a write to a share). Each costs
// one second per turn it holds, once per run; records go on the fallback turn alone while that is
// free, and are dropped when it is not.
struct HolderCase {
    const char* name;
    Held locks;
    std::uint64_t waitMs;
    bool firstTurnStalled;
    bool fallbackTurnStalled;
};

void PrintTo(const HolderCase& value, std::ostream* out) { *out << value.name; }

class LogHolderHostTest : public LogTurnHostTest,
                          public ::testing::WithParamInterface<HolderCase> {};

TEST_P(LogHolderHostTest, LockThatNeverMovesOnIsAStallOfEachTurnItHolds) {
    const HolderCase& holderCase = GetParam();
    for (const auto& lock : holderCase.locks) {
        ASSERT_TRUE(AddNeighbour().Take(lock.first, lock.second));
    }
    const bool written = !holderCase.fallbackTurnStalled;
    std::uint64_t waited = 0;
    EXPECT_EQ(Append("one\n", &waited), written);
    EXPECT_EQ(waited, holderCase.waitMs);
    EXPECT_EQ(m_waits.firstTurnStalled, holderCase.firstTurnStalled);
    EXPECT_EQ(m_waits.fallbackTurnStalled, holderCase.fallbackTurnStalled);
    std::uint64_t again = 1;
    EXPECT_EQ(Append("two\n", &again), written);
    EXPECT_EQ(again, 0u) << "a stalled turn was waited for again";
    EXPECT_EQ(LogBytes(), written ? "one\r\ntwo\r\n" : "");
    EXPECT_EQ(m_heldWhileWriting,
              written ? (std::vector<Held>{kFallbackOnly, kFallbackOnly}) : std::vector<Held>{});

    // Once they let go, both turns are taken again, each with one try.
    for (Neighbour& holder : m_strangers) {
        holder.Release();
    }
    EXPECT_TRUE(Append("three\n", &again));
    EXPECT_EQ(again, 0u);
    EXPECT_EQ(m_heldWhileWriting.back(), kBothTurns);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, LogHolderHostTest,
    ::testing::Values(
        HolderCase{"StrangerOnTheTurnByte", {{kFirstTurn, 1}}, 1000, true, false},
        HolderCase{"StrangerOnTheWriterMark", {{kWriterMark, 1}}, 1000, true, false},
        HolderCase{"StrangerOnTheFallbackTurn", {{kFallbackTurn, 1}}, 1000, false, true},
        HolderCase{"StrangerOnTheWholeFile", {{0, kWholeFile}}, 2000, true, true},
        HolderCase{
            "StoppedWriterOfThisBuild", {{kWriterMark, 2}, {kFallbackTurn, 1}}, 2000, true, true}),
    [](const ::testing::TestParamInfo<HolderCase>& testCase) { return testCase.param.name; });

// Neighbours that keep a turn's byte and append one byte to the log every so often, as a writer at
// work would make it grow: however often they append, they do not pass the turn on, so each costs
// one stall of the turn it keeps, once per run. Records go on the fallback turn where that is
// free, and are dropped where it is not. The switcher moves from the writer mark to the fallback
// turn and back at each byte, where the other one is free: once the run holds the first turn it
// stays on the fallback, so the run, on the first turn at the poll after the switch at 300 ms,
// waits one stall for the fallback and drops its records.
struct TricklerCase {
    const char* name;
    std::uint64_t offset;
    std::uint64_t length;
    std::uint64_t everyMs;
    bool switches;
    std::uint64_t waitMs;  // over both records of the run
    bool written;
};

void PrintTo(const TricklerCase& value, std::ostream* out) { *out << value.name; }

class LogTricklerHostTest : public LogTurnHostTest,
                            public ::testing::WithParamInterface<TricklerCase> {};

TEST_P(LogTricklerHostTest, NeighbourThatAppendsWhileItKeepsATurnIsAStall) {
    const TricklerCase& trickler = GetParam();
    Neighbour& on = AddNeighbour();
    Neighbour& other = AddNeighbour();
    ASSERT_TRUE(on.Take(trickler.offset, trickler.length));
    const std::uint64_t start = fake::Get().tickCount;
    Neighbour* holding = &on;
    Neighbour* free = &other;
    fake::Get().onSleep = [&] {
        if ((fake::Get().tickCount - start) % trickler.everyMs != 0) {
            return;
        }
        holding->Append(".");
        const std::uint64_t next =
            holding->held.front().first == kFallbackTurn ? kWriterMark : kFallbackTurn;
        if (trickler.switches && free->Take(next, 1)) {
            holding->Release();
            std::swap(holding, free);
        }
    };
    std::uint64_t waited = 0;
    EXPECT_EQ(Append("one\n", &waited), trickler.written);
    std::uint64_t again = 0;
    EXPECT_EQ(Append("two\n", &again), trickler.written);
    EXPECT_EQ(waited + again, trickler.waitMs);
    std::string records = LogBytes();
    records.erase(std::remove(records.begin(), records.end(), '.'), records.end());
    EXPECT_EQ(records, trickler.written ? "one\r\ntwo\r\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Tricklers, LogTricklerHostTest,
    ::testing::Values(TricklerCase{"TurnAndMarkEvery200Ms", kWriterMark, 2, 200, false, 1000, true},
                      TricklerCase{"MarkEvery500Ms", kWriterMark, 1, 500, false, 1000, true},
                      TricklerCase{"MarkEvery900Ms", kWriterMark, 1, 900, false, 1000, true},
                      TricklerCase{"MarkEvery1100Ms", kWriterMark, 1, 1100, false, 1000, true},
                      TricklerCase{"FallbackEvery300Ms", kFallbackTurn, 1, 300, false, 1000, false},
                      TricklerCase{"SwitchingEvery300Ms", kWriterMark, 1, 300, true, 300 + 1000,
                                   false}),
    [](const ::testing::TestParamInfo<TricklerCase>& testCase) { return testCase.param.name; });

// Writers of this build that stop on their turns after passing them on for half a second: the
// stall of the first turn is counted from the last look that saw a new token, the look at 500 ms
// that finds the writer of 499 ms, and ends one second after it; the fallback turn, which the
// stopped writer holds as well, stalls one second later, and the record is dropped.
TEST_F(LogTurnHostTest, WriterThatStopsOnTheTurnAfterPassingItOnStallsOneSecondAfterItsLastRecord) {
    TurnPassers passers(true, 500, 1, TurnPassers::End::StopsOnTheTurn);
    std::uint64_t waited = 0;
    EXPECT_FALSE(Append("mine\n", &waited));
    EXPECT_EQ(waited, 1500u + kStallBoundMs);
    EXPECT_TRUE(m_waits.firstTurnStalled);
    EXPECT_TRUE(m_waits.fallbackTurnStalled);
    EXPECT_TRUE(m_heldWhileWriting.empty());
}

// Slow writers of this build, each on the turn for most of a second before its record goes out, or
// one whose record goes into the log a little at a time (a slow write to a share) for longer than a
// stall: each is seen writing, so the turn moves on and the writer waits.
TEST_F(LogTurnHostTest, WritersOnTheTurnForNearlyASecondEachAreWaitedFor) {
    TurnPassers passers(true, 5000, 900);
    std::uint64_t waited = 0;
    EXPECT_TRUE(Append("mine\n", &waited));
    EXPECT_GE(waited, 5000u);
    EXPECT_FALSE(m_waits.firstTurnStalled);
    EXPECT_EQ(m_heldWhileWriting, std::vector<Held>{kBothTurns});
    EXPECT_EQ(passers.Records(), 6);
}

// A writer of this build whose one record goes into the log a little at a time for three seconds
// keeps its turns, and its token, all the while: that is a stall of each of them, as a neighbour
// that appends while it holds them would be.
TEST_F(LogTurnHostTest, WriterThatWritesOneRecordForLongerThanAStallStallsBothTurns) {
    Neighbour& slow = AddNeighbour();
    ASSERT_TRUE(slow.Take(kWriterMark, 2));
    ASSERT_TRUE(TakeFallback(slow, 1));
    const std::uint64_t start = fake::Get().tickCount;
    fake::Get().onSleep = [&] {
        const std::uint64_t elapsed = fake::Get().tickCount - start;
        if (elapsed < 3000 && elapsed % 100 == 0) {
            slow.Append("x");
        }
    };
    std::uint64_t waited = 0;
    EXPECT_FALSE(Append("mine\n", &waited));
    EXPECT_EQ(waited, 2 * kStallBoundMs);
    EXPECT_TRUE(m_waits.firstTurnStalled);
    EXPECT_TRUE(m_waits.fallbackTurnStalled);
    EXPECT_EQ(LogBytes().find("mine"), std::string::npos)
        << "written while another writer was on the turns";
}

TEST_F(LogTurnHostTest, LockOverTheWholeFileStallsBothTurnsOnceAndDropsTheRecords) {
    Neighbour& holder = AddNeighbour();
    ASSERT_TRUE(holder.Take(0, kWholeFile));
    std::uint64_t waited = 0;
    EXPECT_FALSE(Append("one\n", &waited));
    EXPECT_EQ(waited, 2000u);
    std::uint64_t again = 1;
    EXPECT_FALSE(Append("two\n", &again));
    EXPECT_EQ(again, 0u);
    EXPECT_EQ(LogBytes(), "");
    holder.Release();
    EXPECT_TRUE(Append("three\n"));
    EXPECT_EQ(LogBytes(), "three\r\n");
}

TEST_F(LogTurnHostTest, WaitingBehindWritersEndsAtTheRunsCap) {
    // They pass the turn on for twice the cap, so that a writer that ignores the cap still ends.
    TurnPassers passers(true, 2 * kRunCapMs);
    std::uint64_t waited = 0;
    EXPECT_FALSE(Append("lost\n", &waited));
    EXPECT_EQ(waited, kRunCapMs);
    std::uint64_t again = 1;
    EXPECT_FALSE(Append("lost too\n", &again));
    EXPECT_EQ(again, 0u) << "the cap is over the run, not per record";
    EXPECT_TRUE(m_heldWhileWriting.empty());
}

TEST_F(LogTurnHostTest, WriteThatStopsPartWayOnAFullDiskIsCutBack) {
    LogBytes() = "old\r\n";
    fake::Get().diskFree = 3;
    EXPECT_FALSE(Append("record\n"));
    EXPECT_EQ(LogBytes(), "old\r\n");
    EXPECT_EQ(fake::Get().diskFree, 3u);
    fake::Get().diskFree.reset();
    EXPECT_TRUE(Append("next\n"));
    EXPECT_EQ(LogBytes(), "old\r\nnext\r\n");
}

TEST_F(LogTurnHostTest, FileSystemWithoutByteRangeLocksTakesTheRecordWithoutATurnAtOnce) {
    fake::Get().locksUnsupported = true;
    std::uint64_t waited = 1;
    EXPECT_TRUE(Append("record\n", &waited));
    EXPECT_EQ(waited, 0u);
    EXPECT_EQ(LogBytes(), "record\r\n");
    EXPECT_EQ(m_heldWhileWriting, std::vector<Held>{Held{}});
}

}  // namespace
