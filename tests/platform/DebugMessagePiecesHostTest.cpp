// How a narrowed debug line is cut into the messages of a listener's 4,091-byte buffer: only
// where the buffer is full, never between CR and LF, never inside a double-byte character.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/DebugMessagePieces.h"

namespace {

using Messages = std::vector<std::string>;

constexpr std::size_t kBufferText = 4091;  // 4,096 bytes less the process id and the zero

// A double-byte code page as far as cutting goes: every byte from 0x81 on begins a pair, and a
// pair's second byte may be such a byte too.
std::size_t DoubleByte(unsigned char first) { return first >= 0x81 ? 2 : 1; }

std::string X(std::size_t count) { return std::string(count, 'x'); }

std::string Pairs(std::size_t count) {
    std::string pairs;
    for (std::size_t i = 0; i < count; ++i) {
        pairs += "\x81\x81";
    }
    return pairs;
}

struct CutCase {
    const char* name;
    std::string line;
    Messages messages;
};

void PrintTo(const CutCase& value, std::ostream* out) { *out << value.name; }

class DebugMessagePiecesTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(DebugMessagePiecesTest, CutsOnlyWhereTheBufferIsFull) {
    EXPECT_EQ(platform::CutIntoDebugMessages(GetParam().line, kBufferText, DoubleByte),
              GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DebugMessagePiecesTest,
    ::testing::Values(
        CutCase{"Short", "abc\r\n", {"abc\r\n"}},
        CutCase{"FillsTheBuffer", X(4089) + "\r\n", {X(4089) + "\r\n"}},
        // A full message would end in the CR: the CR goes with its LF.
        CutCase{"CrLfAcrossTheEdge", X(4090) + "\r\n", {X(4090), "\r\n"}},
        CutCase{"CrLfJustPastTheEdge", X(4091) + "\r\n", {X(4091), "\r\n"}},
        CutCase{"LongerThanTheBuffer", X(4998) + "\r\n", {X(4091), X(907) + "\r\n"}},
        CutCase{"ThreeMessages", X(8190) + "\r\n", {X(4091), X(4091), X(8) + "\r\n"}},
        // A lone CR is text: a message may end in it.
        CutCase{"LoneCrAtTheEdge", X(4090) + "\ry\r\n", {X(4090) + "\r", "y\r\n"}},
        CutCase{"PairAcrossTheEdge", X(4090) + "\x81\x40\r\n", {X(4090), "\x81\x40\r\n"}},
        CutCase{"PairEndingAtTheEdge", X(4089) + "\x81\x40\r\n", {X(4089) + "\x81\x40", "\r\n"}},
        // Only a walk from the start tells a pair's second byte from the first byte of the next.
        CutCase{"PairsOfLeadBytesAcrossTheEdge",
                "xx" + Pairs(2045) + "\r\n",
                {"xx" + Pairs(2044), "\x81\x81\r\n"}},
        CutCase{
            "PairsOfLeadBytesUpToTheEdge", "x" + Pairs(2045) + "\r\n", {"x" + Pairs(2045), "\r\n"}},
        // A line that ends in the middle of a pair keeps its last byte.
        CutCase{"LastPairCutOff", "ab\x81", {"ab\x81"}}),
    [](const ::testing::TestParamInfo<CutCase>& testCase) { return testCase.param.name; });

TEST(DebugMessagePiecesLengthsTest, MessagesJoinedGiveTheLineAndCrLfStaysTogether) {
    // Around the edge of one and of two full messages.
    std::vector<std::size_t> lengths;
    for (std::size_t length = 4080; length <= 4100; ++length) {
        lengths.insert(lengths.end(), {length, length + 4091});
    }
    for (const std::size_t length : lengths) {
        const std::string line = X(length) + "\r\n";
        const Messages messages = platform::CutIntoDebugMessages(line, kBufferText, DoubleByte);
        std::string joined;
        for (const std::string& message : messages) {
            EXPECT_LE(message.size(), kBufferText) << length;
            EXPECT_NE(message.back(), '\r') << length;
            joined += message;
        }
        EXPECT_EQ(joined, line) << length;
        // As few messages as the buffer's size allows: moving a CR to its LF never adds one.
        EXPECT_EQ(messages.size(), (line.size() + 4090) / 4091) << length;
    }
}

}  // namespace
