// QMDebugView.exe --listen --global under Wine: a message handed over through the Global\ objects,
// as a service or a session-0 process hands it over, reaches the same output as the session's
// own. Under Wine, as on Windows, the Global\ names are objects apart from the session's, so a
// listener without --global leaves a Global\ writer with no one to hand over to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ListenerHarness.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using viewertest::Lines;
using viewertest::LinesOf;
using viewertest::Listener;

struct Namespaces {
    const char* name;
    const wchar_t* arguments;
    bool global;  // whether the listener takes the Global\ objects too
};

void PrintTo(const Namespaces& c, std::ostream* out) { *out << c.name; }

class ListenerGlobalTest : public ::testing::TestWithParam<Namespaces> {};

TEST_P(ListenerGlobalTest, GlobalWritersReachTheOneOutputOnlyWithGlobal) {
    wintest::TempDirectory temp;
    Listener listener(temp, GetParam().arguments);
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    if (GetParam().global) {
        ASSERT_TRUE(listener.WaitUntilListening(L"Global\\")) << listener.Errors();
    }
    OutputDebugStringA("from the session\r\n");
    EXPECT_EQ(viewertest::HandOver(L"Global\\", "from session 0\r\n"), GetParam().global);
    EXPECT_TRUE(viewertest::HandOver(L"", "handed over in the session"));
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    const std::string output = listener.Output();
    // Each namespace has its own taker, so only the order within one is given.
    Lines lines = LinesOf(output, GetCurrentProcessId());
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, GetParam().global ? (Lines{"from session 0", "from the session",
                                                "handed over in the session"})
                                       : (Lines{"from the session", "handed over in the session"}))
        << output;
    EXPECT_LT(output.find("from the session"), output.find("handed over in the session"));
    EXPECT_EQ(listener.Errors(), "");
    EXPECT_FALSE(wintest::DebugOutputListenerReady(L"Global\\"));
}

INSTANTIATE_TEST_SUITE_P(Options, ListenerGlobalTest,
                         ::testing::Values(Namespaces{"Global", L"--global --seconds 60", true},
                                           Namespaces{"SessionOnly", L"--seconds 60", false}),
                         [](const ::testing::TestParamInfo<Namespaces>& param) {
                             return param.param.name;
                         });

}  // namespace
