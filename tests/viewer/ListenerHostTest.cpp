// The whole listener over the fake of its thin calls, with its threads: a taker for each channel,
// the writer of the queue, and the main thread that waits for the time or Ctrl+C, then stops the
// takers and closes the queue, whose every message is still written.
#include "viewer/core/DebugOutputListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "viewer/fake/FakeSystem.h"

namespace {

const std::wstring kProgram = L"C:\\Program Files\\Quellmark\\QMLicenseCmd.exe";
const std::wstring kService = L"C:\\Windows\\System32\\svchost.exe";

class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakesys::Reset();
        fakesys::AddWriter(7, kProgram, {"one", "two", "three"});
    }

    // The lines of one process in standard output, in order.
    static std::vector<std::string> LinesOf(std::uint32_t processId) {
        const std::string output = fakesys::StandardOutputText();
        const std::string prefix = "[" + std::to_string(processId) + "] ";
        std::vector<std::string> lines;
        for (size_t at = 0; at < output.size();) {
            const size_t end = output.find("\r\n", at);
            const std::string line = output.substr(at, end - at);
            if (line.rfind(prefix, 0) == 0) {
                lines.push_back(line.substr(prefix.size()));
            }
            at = end == std::string::npos ? output.size() : end + 2;
        }
        return lines;
    }

    static bool Said(const std::string& call) {
        const std::vector<std::string> calls = fakesys::Transcript();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    static std::vector<std::string> Said(const std::string& begin, const std::string& end) {
        std::vector<std::string> said;
        for (const std::string& call : fakesys::Transcript()) {
            if (call.rfind(begin, 0) == 0 || call.rfind(end, 0) == 0) {
                said.push_back(call);
            }
        }
        return said;
    }
};

TEST_F(ListenerTest, EachChannelHasItsTakerAndEveryMessageTakenIsWrittenAfterCtrlC) {
    fakesys::AddWriter(8, kService, {"service one", "service two"}, L"Global\\");
    ListenOptions options;
    options.global = true;
    EXPECT_EQ(ListenToDebugOutput(options), 0);
    EXPECT_EQ(LinesOf(7), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(LinesOf(8), (std::vector<std::string>{"service one", "service two"}));
    EXPECT_EQ(Said("Ctrl+C", "waited"), std::vector<std::string>{"Ctrl+C handled"});
    EXPECT_FALSE(Said("writers left waiting"));
    EXPECT_EQ(fakesys::FileHandles(), 0u);
}

TEST_F(ListenerTest, ASecondCtrlCIsPassedOnToEndTheListenerAtOnce) {
    fakesys::PressCtrlCWhenIdle(2);
    EXPECT_EQ(ListenToDebugOutput(ListenOptions{}), 0);
    EXPECT_EQ(Said("Ctrl+C", "waited"),
              (std::vector<std::string>{"Ctrl+C handled", "Ctrl+C passed on"}));
    EXPECT_EQ(LinesOf(7), (std::vector<std::string>{"one", "two", "three"}));
}

struct Deadline {
    const char* name;
    std::uint64_t seconds;
    std::vector<std::string> waits;  // the main thread's waits on the fake's clock
};

// 4,294,967,295,000 ms: 1,000 of the longest waits, then the 1,000 ms left.
std::vector<std::string> LongestWaits() {
    std::vector<std::string> waits(1000, "waited 4294967294 ms");
    waits.push_back("waited 1000 ms");
    return waits;
}

void PrintTo(const Deadline& c, std::ostream* out) { *out << c.name; }

class ListenerDeadlineTest : public ListenerTest, public ::testing::WithParamInterface<Deadline> {};

TEST_P(ListenerDeadlineTest, StopsAtTheDeadlineWithoutCtrlC) {
    fakesys::LetTimePass(123456);  // the tick count is not 0 when the listener begins
    ListenOptions options;
    options.seconds = GetParam().seconds;
    EXPECT_EQ(ListenToDebugOutput(options), 0);
    EXPECT_EQ(Said("Ctrl+C", "waited"), GetParam().waits);
    EXPECT_EQ(LinesOf(7), (std::vector<std::string>{"one", "two", "three"}));
}

// A single wait takes at most 0xFFFFFFFE ms, about 49.7 days; the longest --seconds is 136 years.
INSTANTIATE_TEST_SUITE_P(Seconds, ListenerDeadlineTest,
                         ::testing::Values(Deadline{"Five", 5, {"waited 5000 ms"}},
                                           Deadline{"Longest", 4294967295u, LongestWaits()}),
                         [](const ::testing::TestParamInfo<Deadline>& param) {
                             return param.param.name;
                         });

TEST(RemainingWaitTest, IsTheTimeLeftAtMostOneBelowForeverAndNothingOnceItIsPast) {
    EXPECT_EQ(RemainingWait(0, 77), sys::kWaitForever);
    EXPECT_EQ(RemainingWait(1000, 400), 600u);
    EXPECT_EQ(RemainingWait(1000, 1000), 0u);
    EXPECT_EQ(RemainingWait(1000, 5000), 0u);
    EXPECT_EQ(RemainingWait(std::uint64_t{1} << 40, 0), sys::kWaitForever - 1);
}

TEST_F(ListenerTest, AnotherListenersBufferRefusesWithExitCode2AndLeavesNothingOpen) {
    fakesys::HeldByAnother(L"DBWIN_BUFFER", sys::kErrorAlreadyExists);
    EXPECT_EQ(ListenToDebugOutput(ListenOptions{}), 2);
    EXPECT_EQ(fakesys::StandardOutputText(), "");
}

}  // namespace
