// The hand-over of a debug line to a listener through the session's real objects, with a listener
// of the test's own: taken, refused while the buffer or the writers' mutex is not handed over,
// or nobody there; a line longer than the buffer in several messages; the writers' mutex free
// again after every line.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "log/DebugChannel.h"
#include "platform/DebugOutput.h"
#include "tests/win32support/DebugProtocol.h"
#include "tests/win32support/TestDebugListener.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using platform::ListenerHandOver;

constexpr std::uint32_t kTakenWithin = 10000;  // ms; a listener of ours that is slower is stuck
constexpr std::uint32_t kRefusedAfter = 300;
constexpr DWORD kOtherWritersTurn = 1000;  // ms; a turn kept after the line lasts for ever

class DebugOutputWinTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(wintest::DebugOutputListenerReady()) << "another listener is listening";
    }
};

TEST_F(DebugOutputWinTest, WithoutAListenerReturnsAtOnce) {
    const platform::ListenerOffer offer = platform::OfferDebugLineToListener(L"x", kTakenWithin);
    EXPECT_EQ(offer.result, ListenerHandOver::NoListener);
}

struct TakenCase {
    const char* name;
    std::wstring text;
    std::vector<std::string> taken;  // what the listener's buffer held, message by message
};

void PrintTo(const TakenCase& value, std::ostream* out) { *out << value.name; }

class TakenTest : public DebugOutputWinTest, public ::testing::WithParamInterface<TakenCase> {};

TEST_P(TakenTest, ListenerGetsTheLineWithTheProcessId) {
    const wintest::TestDebugListener listener;
    ASSERT_TRUE(listener.Listening());
    const platform::ListenerOffer offer =
        platform::OfferDebugLineToListener(GetParam().text, kTakenWithin);
    EXPECT_EQ(offer.result, ListenerHandOver::Taken);
    EXPECT_TRUE(
        listener.WaitForMessages(GetCurrentProcessId(), GetParam().taken.size(), kTakenWithin));
    EXPECT_EQ(listener.TextsOf(GetCurrentProcessId()), GetParam().taken);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TakenTest,
    ::testing::Values(
        TakenCase{"Ascii", L"Activating a family.", {"Activating a family.\r\n"}},
        // As OutputDebugStringW narrows: the ANSI code page with its best fit.
        TakenCase{"OutsideAscii",
                  L"caf\u00e9 \u03c9 \u0100",
                  {wintest::Narrow(L"caf\u00e9 \u03c9 \u0100\r\n", CP_ACP, 0)}},
        TakenCase{"FillingTheBuffer", std::wstring(4089, L'x'), {std::string(4089, 'x') + "\r\n"}},
        // 4,092 bytes with CR LF: a full message would end in the CR, so CR LF goes on together.
        TakenCase{"CrLfPastTheBuffer", std::wstring(4090, L'x'), {std::string(4090, 'x'), "\r\n"}},
        // 5,000 bytes with CR LF: cut where the buffer is full, and nowhere else.
        TakenCase{"LongerThanTheBuffer",
                  std::wstring(4091, L'x') + std::wstring(907, L'y'),
                  {std::string(4091, 'x'), std::string(907, 'y') + "\r\n"}}),
    [](const ::testing::TestParamInfo<TakenCase>& testCase) { return testCase.param.name; });

TEST_F(DebugOutputWinTest, StalledListenerIsRefusedOnceTheTimeIsUp) {
    const wintest::TestDebugListener listener(wintest::TestDebugListener::kNever);
    ASSERT_TRUE(listener.Listening());
    const platform::ListenerOffer offer = platform::OfferDebugLineToListener(L"x", kRefusedAfter);
    EXPECT_EQ(offer.result, ListenerHandOver::TimedOut);
    EXPECT_GE(offer.waitedMilliseconds, kRefusedAfter - 20);
    EXPECT_EQ(listener.Messages().size(), 0u);
}

TEST_F(DebugOutputWinTest, WriterHoldingTheMutexIsWaitedForOnlyUntilTheTimeIsUp) {
    // Another writer stuck on its turn: it holds the writers' mutex while the listener is fine.
    const wintest::TestDebugListener listener;
    ASSERT_TRUE(listener.Listening());
    const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread writer([held, release] {
        // Opened, not owned, when the mutex exists already (any process of the session that has
        // written debug output keeps it): so it is waited for.
        const HANDLE mutex = CreateMutexW(nullptr, FALSE, dbwintest::kWritersMutex);
        if (mutex == nullptr || WaitForSingleObject(mutex, kTakenWithin) != WAIT_OBJECT_0) {
            return;
        }
        SetEvent(held);
        WaitForSingleObject(release, INFINITE);
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    });
    ASSERT_EQ(WaitForSingleObject(held, kTakenWithin), WAIT_OBJECT_0);
    const platform::ListenerOffer offer = platform::OfferDebugLineToListener(L"x", kRefusedAfter);
    SetEvent(release);
    writer.join();
    CloseHandle(held);
    CloseHandle(release);
    EXPECT_EQ(offer.result, ListenerHandOver::TimedOut);
    EXPECT_EQ(listener.Messages().size(), 0u);
    // Released, the mutex is the next writer's.
    EXPECT_EQ(platform::OfferDebugLineToListener(L"y", kTakenWithin).result,
              ListenerHandOver::Taken);
}

// Another writer of the session, which keeps the writers' mutex open, as any process that has
// written debug output does. Once no handle is left the name leads to a new mutex, owned or not
// the old one was (seen under Wine), and a turn kept on the old one would go unseen.
class OtherWriterTest : public DebugOutputWinTest {
protected:
    void TearDown() override { CloseHandle(m_writers); }
    const HANDLE m_writers = CreateMutexW(nullptr, FALSE, dbwintest::kWritersMutex);
};

TEST_F(OtherWriterTest, WritersMutexIsFreeOnceTheLineIsHandedOver) {
    // The writer goes on running after its line: a turn it kept would hold off every other writer
    // of the session until it ended.
    ASSERT_NE(m_writers, nullptr) << GetLastError();
    const wintest::TestDebugListener listener;
    ASSERT_TRUE(listener.Listening());
    ASSERT_EQ(platform::OfferDebugLineToListener(L"x", kTakenWithin).result,
              ListenerHandOver::Taken);
    DWORD taken = WAIT_FAILED;
    std::thread other([this, &taken] {
        // Not 0: some other writer of the session may be having its turn just then.
        taken = WaitForSingleObject(m_writers, kOtherWritersTurn);
        if (taken == WAIT_OBJECT_0) {
            ReleaseMutex(m_writers);
        }
    });
    other.join();
    EXPECT_EQ(taken, static_cast<DWORD>(WAIT_OBJECT_0));
}

TEST_F(OtherWriterTest, ClosingLineFromAnotherThreadArrivesAfterTheMainThreadsLines) {
    // The last-chance handler writes the closing line from a thread of its own.
    ASSERT_NE(m_writers, nullptr) << GetLastError();
    const wintest::TestDebugListener listener;
    ASSERT_TRUE(listener.Listening());
    DebugChannel::BeginRun();
    DebugChannel::WriteLine(L"first");
    std::thread([] { DebugChannel::WriteClosingLine(L"Unhandled Exception: x"); }).join();
    EXPECT_TRUE(listener.WaitForMessages(GetCurrentProcessId(), 2, kTakenWithin));
    EXPECT_EQ(listener.TextsOf(GetCurrentProcessId()),
              (std::vector<std::string>{"first\r\n", "Unhandled Exception: x\r\n"}));
}

}  // namespace
