// A debug line in a double-byte ANSI code page (932), longer than the listener's buffer: no
// message ends inside a character's two bytes. ctest runs this program with LC_ALL=ja_JP.UTF-8,
// which gives a process under Wine the ANSI code page 932.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DebugOutput.h"
#include "tests/win32support/TestDebugListener.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using Messages = std::vector<std::string>;

constexpr std::uint32_t kTakenWithin = 10000;  // ms; a listener of ours that is slower is stuck

template <typename Text>
Text Repeated(const Text& text, size_t count) {
    Text repeated;
    for (size_t i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

struct DoubleByteCase {
    const char* name;
    std::wstring text;
    Messages taken;
};

void PrintTo(const DoubleByteCase& value, std::ostream* out) { *out << value.name; }

class DoubleByteTest : public ::testing::TestWithParam<DoubleByteCase> {};

TEST_P(DoubleByteTest, NoMessageEndsInsideACharacter) {
    if (GetACP() != 932) {
        GTEST_SKIP() << "the ANSI code page is " << GetACP()
                     << ", not 932: run with LC_ALL=ja_JP.UTF-8 under Wine";
    }
    ASSERT_FALSE(wintest::DebugOutputListenerReady()) << "another listener is listening";
    const wintest::TestDebugListener listener;
    ASSERT_TRUE(listener.Listening());
    EXPECT_EQ(platform::OfferDebugLineToListener(GetParam().text, kTakenWithin).result,
              platform::ListenerHandOver::Taken);
    EXPECT_TRUE(
        listener.WaitForMessages(GetCurrentProcessId(), GetParam().taken.size(), kTakenWithin));
    EXPECT_EQ(listener.TextsOf(GetCurrentProcessId()), GetParam().taken);
}

// In code page 932, U+3042 is 82 A0, and U+FF1D is 81 81: a pair whose second byte could begin
// a pair too.
INSTANTIATE_TEST_SUITE_P(
    CodePage932, DoubleByteTest,
    ::testing::Values(DoubleByteCase{"PairAcrossTheEdge",
                                     std::wstring(4090, L'x') + L"\u3042",
                                     {std::string(4090, 'x'), "\x82\xA0\r\n"}},
                      DoubleByteCase{
                          "PairsOfLeadBytesAcrossTheEdge",
                          L"xx" + Repeated<std::wstring>(L"\uFF1D", 2045),
                          {"xx" + Repeated<std::string>("\x81\x81", 2044), "\x81\x81\r\n"}}),
    [](const ::testing::TestParamInfo<DoubleByteCase>& testCase) { return testCase.param.name; });

}  // namespace
