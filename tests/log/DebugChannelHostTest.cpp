// The debug-output channel's budget against the fake listener: which lines are offered, with how
// long to wait, and which ones the listener or a debugger gets.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "log/DebugChannel.h"
#include "platform/fake/FakePlatform.h"
#include "text/Utf8.h"

namespace {

using Lines = std::vector<std::string>;
using Timeouts = std::vector<std::uint32_t>;

constexpr std::optional<std::uint32_t> kStalled = std::nullopt;

struct Write {
    const char* text;
    bool closing;
};

const Write a{"a", false}, b{"b", false}, c{"c", false}, d{"d", false};
const Write end{"end", true}, end2{"end2", true};

struct ChannelCase {
    const char* name;
    bool listener;                            // whether a listener's objects exist
    std::optional<std::uint32_t> takesAfter;  // ms after an offer, or never
    bool debugger;
    std::vector<Write> writes;
    Timeouts offers;  // the time each offer to the listener was given, in order
    Lines taken;      // the lines the listener or the debugger got
};

void PrintTo(const ChannelCase& value, std::ostream* out) { *out << value.name; }

class DebugChannelTest : public ::testing::TestWithParam<ChannelCase> {
protected:
    void SetUp() override {
        fake::Reset();
        DebugChannel::BeginRun();
    }
};

TEST_P(DebugChannelTest, OffersLinesWithinTheRunsBudget) {
    const ChannelCase& test = GetParam();
    fake::Get().debugListenerPresent = test.listener;
    fake::Get().debugListenerTakesAfter = test.takesAfter;
    fake::Get().debuggerPresent = test.debugger;
    for (const Write& write : test.writes) {
        const std::wstring line = text::FromUtf8(write.text);
        write.closing ? DebugChannel::WriteClosingLine(line) : DebugChannel::WriteLine(line);
    }
    Timeouts offers;
    for (const fake::DebugOffer& offer : fake::Get().debugOffers) {
        offers.push_back(offer.timeoutMilliseconds);
    }
    EXPECT_EQ(offers, test.offers);
    EXPECT_EQ(fake::Get().Lines(fake::Channel::Debug), test.taken);
}

INSTANTIATE_TEST_SUITE_P(
    Listeners, DebugChannelTest,
    ::testing::Values(
        ChannelCase{"ListenerThatTakesAtOnce",
                    true,
                    0,
                    false,
                    {a, b, c, end},
                    {9000, 9000, 9000, 10000},
                    {"a", "b", "c", "end"}},
        // The first line waits the whole budget; then only the closing line, for its allowance.
        ChannelCase{"StalledListener", true, kStalled, false, {a, b, c, end}, {9000, 1000}, {}},
        ChannelCase{
            "StalledListenerAndOnlyAClosingLine", true, kStalled, false, {end}, {10000}, {}},
        // Lines taken late use the budget up; the line that then waits all that is left stalls.
        ChannelCase{"SlowListener",
                    true,
                    4000,
                    false,
                    {a, b, c, d, end},
                    {9000, 5000, 1000, 1000},
                    {"a", "b"}},
        ChannelCase{"SlowListenerTakesTheClosingLineWithTheBudgetLeftAndTheAllowance",
                    true,
                    4000,
                    false,
                    {a, end},
                    {9000, 6000},
                    {"a", "end"}},
        ChannelCase{"ListenerThatTakesAfterTheWholeBudget",
                    true,
                    9000,
                    false,
                    {a, b, end},
                    {9000, 0, 1000},
                    {"a"}},
        // Nothing waits when nobody listens, so nothing is used up and nothing stops.
        ChannelCase{"NoListener", false, 0, false, {a, b, end}, {9000, 9000, 10000}, {}},
        ChannelCase{"DebuggerGetsEveryLineWhateverTheListener",
                    true,
                    kStalled,
                    true,
                    {a, b, end},
                    {},
                    {"a", "b", "end"}},
        // Only one closing offer is made after a stall; a second closing line is an ordinary one.
        ChannelCase{"SecondClosingLineAfterAStall",
                    true,
                    kStalled,
                    false,
                    {a, end, end2},
                    {9000, 1000},
                    {}},
        ChannelCase{"SecondClosingLineToAListenerThatTakes",
                    true,
                    0,
                    false,
                    {a, end, end2},
                    {9000, 10000, 9000},
                    {"a", "end", "end2"}}),
    [](const ::testing::TestParamInfo<ChannelCase>& testCase) { return testCase.param.name; });

TEST_F(DebugChannelTest, NewRunStartsWithTheWholeBudgetAndItsClosingOffer) {
    fake::Get().debugListenerTakesAfter = kStalled;
    DebugChannel::WriteLine(L"a");
    DebugChannel::WriteClosingLine(L"end");
    fake::Get().debugListenerTakesAfter = 0;
    DebugChannel::BeginRun();
    DebugChannel::WriteLine(L"b");
    DebugChannel::WriteClosingLine(L"end");
    EXPECT_EQ(fake::Get().Lines(fake::Channel::Debug), (Lines{"b", "end"}));
    ASSERT_EQ(fake::Get().debugOffers.size(), 4u);
    EXPECT_EQ(fake::Get().debugOffers[2].timeoutMilliseconds, 9000u);
    EXPECT_EQ(fake::Get().debugOffers[3].timeoutMilliseconds, 10000u);
}

}  // namespace
