// The hand-over of a debug line to a listener through the session's real objects, with a listener
// of the test's own: taken, refused while the buffer or the writers' mutex is not handed over,
// or nobody there.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "TestDebugListener.h"
#include "WinTestSupport.h"
#include "platform/DebugOutput.h"

namespace {

using platform::ListenerHandOver;

constexpr std::uint32_t kTakenWithin = 10000;  // ms; a listener of ours that is slower is stuck
constexpr std::uint32_t kRefusedAfter = 300;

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
    std::string taken;  // what the listener's buffer holds
};

void PrintTo(const TakenCase& value, std::ostream* out) { *out << value.name; }

class TakenTest : public DebugOutputWinTest, public ::testing::WithParamInterface<TakenCase> {};

TEST_P(TakenTest, ListenerGetsTheLineWithTheProcessId) {
    const wintest::TestDebugListener listener;
    ASSERT_TRUE(listener.Listening());
    const platform::ListenerOffer offer =
        platform::OfferDebugLineToListener(GetParam().text, kTakenWithin);
    EXPECT_EQ(offer.result, ListenerHandOver::Taken);
    EXPECT_TRUE(listener.WaitForMessages(GetCurrentProcessId(), 1, kTakenWithin));
    EXPECT_EQ(listener.TextsOf(GetCurrentProcessId()), std::vector<std::string>{GetParam().taken});
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TakenTest,
    ::testing::Values(
        TakenCase{"Ascii", L"Activating a family.", "Activating a family.\r\n"},
        // As OutputDebugStringW narrows: the ANSI code page with its best fit.
        TakenCase{"OutsideAscii", L"caf\u00e9 \u03c9 \u0100",
                  wintest::Narrow(L"caf\u00e9 \u03c9 \u0100\r\n", CP_ACP, 0)},
        TakenCase{"LongerThanTheBuffer", std::wstring(5000, L'x'), std::string(4091, 'x')},
        TakenCase{"FillingTheBuffer", std::wstring(4089, L'x'), std::string(4089, 'x') + "\r\n"}),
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
        const HANDLE mutex = CreateMutexW(nullptr, FALSE, L"DBWinMutex");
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

}  // namespace
