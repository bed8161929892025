#include "viewer/core/MessageLines.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string lines;  // with the prefix "[7] "
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class MessageLinesTest : public ::testing::TestWithParam<Case> {};

TEST_P(MessageLinesTest, EachLineOfTheMessageGetsThePrefixAndEndsInCrLf) {
    std::string out = "before\r\n";
    AppendMessageLines(out, "[7] ", GetParam().text);
    EXPECT_EQ(out, "before\r\n" + GetParam().lines);
}

const std::string kFull(kMaxMessageText, 'x');

INSTANTIATE_TEST_SUITE_P(
    Messages, MessageLinesTest,
    ::testing::Values(
        Case{"EndsInCrLf", "Activating a family.\r\n", "[7] Activating a family.\r\n"},
        Case{"EndsInLf", "one\n", "[7] one\r\n"},
        Case{"NoLineEndIsEnded", "no-newline", "[7] no-newline\r\n"}, Case{"Empty", "", "[7] \r\n"},
        Case{"LeadingLineEnd", "\nAll commands completed successfully.\r\n",
             "[7] \r\n[7] All commands completed successfully.\r\n"},
        Case{"TwoLinesMixedEnds", "first\r\nsecond\n", "[7] first\r\n[7] second\r\n"},
        Case{"SecondLineUnended", "first\nsecond", "[7] first\r\n[7] second\r\n"},
        Case{"LoneCrIsText", "a\rb\r", "[7] a\rb\r\r\n"},
        Case{"CrBeforeCrLf", "a\r\r\n", "[7] a\r\r\n"},
        Case{"EmptyLines", "\n\r\n", "[7] \r\n[7] \r\n"},
        Case{"FullBufferWithoutLineEndIsCut", kFull, "[7] " + kFull + " [cut]\r\n"},
        Case{"FullBufferEndingInLoneCrIsCut", std::string(kMaxMessageText - 1, 'x') + "\r",
             "[7] " + std::string(kMaxMessageText - 1, 'x') + "\r [cut]\r\n"},
        Case{"FullBufferEndingInLineEndIsWhole", std::string(kMaxMessageText - 2, 'x') + "\r\n",
             "[7] " + std::string(kMaxMessageText - 2, 'x') + "\r\n"},
        Case{"CutMarksOnlyTheLastLine", "a\n" + std::string(kMaxMessageText - 2, 'x'),
             "[7] a\r\n[7] " + std::string(kMaxMessageText - 2, 'x') + " [cut]\r\n"},
        Case{"OneShortOfFullIsNotCut", std::string(kMaxMessageText - 1, 'x'),
             "[7] " + std::string(kMaxMessageText - 1, 'x') + "\r\n"}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
