/*
 * Feeds ParseListenOptions with rows of words and checks either the six resulting options or the
 * exact text of the refusal. Good rows get their expected values from Options, which fills in all
 * fields by position; Bad rows carry the message itself. The two parameterized tests share no
 * state, as each run starts with a fresh ListenOptions and an empty problem. The words begin after
 * --listen.
 */
#include "ListenOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The words are wide string literals, so the pointers stay valid for the whole run and can be
// handed to the parser as they are.
struct Good {
    const char* name;
    std::vector<const wchar_t*> words;
    ListenOptions expected;
};

// Without this overload GoogleTest would print a row as raw bytes; with it a failure names the
// row.
void PrintTo(const Good& c, std::ostream* out) { *out << c.name; }

// All six values are passed in each row, so 0, an empty string and false stand for options that
// were not given. The row None holds the parser to exactly these defaults. Mind the order of the
// two switches at the end: time comes before global.
ListenOptions Options(uint64_t seconds, std::wstring process, std::wstring output, uint64_t maxSize,
                      bool time, bool global) {
    ListenOptions options;
    options.seconds = seconds;
    options.process = process;
    options.output = output;
    options.maxSize = maxSize;
    options.time = time;
    options.global = global;
    return options;
}

class GoodListenOptionsTest : public ::testing::TestWithParam<Good> {};

// The order is covered by the rows All and SwitchesFirstSizeBeforeOutput, which give the switches
// last and first, and the size after and before the output.
TEST_P(GoodListenOptionsTest, AreTakenInAnyOrder) {
    ListenOptions options;
    std::wstring problem;
    const auto& words = GetParam().words;
    // A refusal stops the test here and shows the parser's own reason. An empty row passes a count
    // of 0 with a pointer that may be null.
    ASSERT_TRUE(ParseListenOptions(static_cast<int>(words.size()), words.data(), options, problem))
        << problem;
    const ListenOptions& expected = GetParam().expected;
    EXPECT_EQ(options.seconds, expected.seconds);
    EXPECT_EQ(options.process, expected.process);
    EXPECT_EQ(options.output, expected.output);
    EXPECT_EQ(options.maxSize, expected.maxSize);
    EXPECT_EQ(options.time, expected.time);
    EXPECT_EQ(options.global, expected.global);
}

// Both upper limits are met exactly: 2^32 - 1 seconds and 2^63 - 1 bytes. With the words --output
// --time --time the value is consumed first, which leaves output at "--time" and one real switch
// that sets time.
INSTANTIATE_TEST_SUITE_P(
    Words, GoodListenOptionsTest,
    ::testing::Values(
        Good{"None", {}, Options(0, L"", L"", 0, false, false)},
        Good{"All",
             {L"--seconds", L"4294967295", L"--process", L"a.exe", L"--output", L"C:\\v.log",
              L"--max-size", L"1048576", L"--time", L"--global"},
             Options(4294967295u, L"a.exe", L"C:\\v.log", 1048576, true, true)},
        Good{"SwitchesFirstSizeBeforeOutput",
             {L"--global", L"--time", L"--max-size", L"9223372036854775807", L"--output", L"f"},
             Options(0, L"", L"f", 9223372036854775807u, true, true)},
        Good{"OutputWithoutSize", {L"--output", L"f"}, Options(0, L"", L"f", 0, false, false)},
        Good{"TimeAlone", {L"--time"}, Options(0, L"", L"", 0, true, false)},
        Good{"ValueThatLooksLikeAnOption",
             {L"--output", L"--time", L"--time"},
             Options(0, L"", L"--time", 0, true, false)}),
    [](const ::testing::TestParamInfo<Good>& param) { return param.param.name; });

struct Bad {
    const char* name;
    std::vector<const wchar_t*> words;
    std::wstring problem;
};

void PrintTo(const Bad& c, std::ostream* out) { *out << c.name; }

class BadListenOptionsTest : public ::testing::TestWithParam<Bad> {};

// The problem is compared as a whole, so each row also fixes which of several possible complaints
// is made.
TEST_P(BadListenOptionsTest, AreRefusedSayingWhy) {
    ListenOptions options;
    std::wstring problem;
    const auto& words = GetParam().words;
    EXPECT_FALSE(
        ParseListenOptions(static_cast<int>(words.size()), words.data(), options, problem));
    EXPECT_EQ(problem, GetParam().problem);
}

// Shared by the rows whose number is missing, zero, not purely digits or out of range: the parser
// does not tell these cases apart.
const std::wstring kSeconds = L"--seconds needs a whole number of seconds above 0";
const std::wstring kSize = L"--max-size needs a whole number of bytes above 0";

// The limits are crossed by one: 2^32 seconds and 2^63 bytes are refused. 10000000000000000000
// lies between 2^63 and 2^64, so it still fits an unsigned 64-bit number and has to be refused by
// the limit and not by overflow. An empty value counts as a missing one for --output, and
// --process refuses it too. "+5" and "10MB" show that nothing but digits is taken.
INSTANTIATE_TEST_SUITE_P(
    Words, BadListenOptionsTest,
    ::testing::Values(
        Bad{"Unknown", {L"--bogus"}, L"unexpected \"--bogus\" after --listen"},
        Bad{"SecondsMissing", {L"--seconds"}, kSeconds},
        Bad{"SecondsZero", {L"--seconds", L"0"}, kSeconds},
        Bad{"SecondsSigned", {L"--seconds", L"+5"}, kSeconds},
        Bad{"SecondsBeyond32Bits", {L"--seconds", L"4294967296"}, kSeconds},
        Bad{"SizeMissing", {L"--output", L"f", L"--max-size"}, kSize},
        Bad{"SizeZero", {L"--output", L"f", L"--max-size", L"0"}, kSize},
        Bad{"SizeWithUnit", {L"--output", L"f", L"--max-size", L"10MB"}, kSize},
        Bad{"SizeBeyond63Bits", {L"--output", L"f", L"--max-size", L"9223372036854775808"}, kSize},
        Bad{"SizeOf20Digits", {L"--output", L"f", L"--max-size", L"10000000000000000000"}, kSize},
        Bad{"SizeWithoutOutput", {L"--max-size", L"100"}, L"--max-size needs --output"},
        Bad{"OutputMissing", {L"--output"}, L"--output needs the name of a file"},
        Bad{"OutputEmpty", {L"--output", L""}, L"--output needs the name of a file"},
        Bad{"ProcessEmpty", {L"--process", L""}, L"--process needs the file name of a program"},
        Bad{"TimeTwice", {L"--time", L"--time"}, L"--time is given twice"},
        Bad{"GlobalTwice",
            {L"--global", L"--seconds", L"1", L"--global"},
            L"--global is given twice"},
        Bad{"OutputTwice", {L"--output", L"a", L"--output", L"b"}, L"--output is given twice"}),
    [](const ::testing::TestParamInfo<Bad>& param) { return param.param.name; });

}  // namespace
