/*
 * Runs ParseListenOptions over two tables of command-line words, one that must be accepted and one
 * that must be refused. Each row is a test of its own: accepted rows compare all six options with
 * those built by With, and refused rows compare the whole text of the problem. Words are those
 * that follow --listen, so neither the program's name nor --listen itself is among them. An option
 * that is not given must keep the value of a default ListenOptions, as With starts from one.
 */
#include "viewer/core/ListenOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The name becomes part of the test's name, so it must be unique in its table and made of letters
// and digits.
struct Good {
    const char* name;
    std::vector<const wchar_t*> words;
    ListenOptions expected;
};

// GoogleTest finds this by argument type and shows the row's name in a failure, where it would
// otherwise dump the bytes of the struct.
void PrintTo(const Good& c, std::ostream* out) { *out << c.name; }

// Options built by name, so that a row changes only in what it is about.
struct With {
    With& Seconds(uint64_t seconds) { return Set(options.seconds, seconds); }
    With& Process(const wchar_t* process) { return Set(options.process, process); }
    With& Output(const wchar_t* output) { return Set(options.output, output); }
    With& MaxSize(uint64_t maxSize) { return Set(options.maxSize, maxSize); }
    With& Time() { return Set(options.time, true); }
    With& Global() { return Set(options.global, true); }
    // The implicit conversion lets a chain of setters stand directly in the expected field of a
    // row.
    operator ListenOptions() const { return options; }

private:
    // Field and Value are separate types because the value need not have the field's type: process
    // and output are given as const wchar_t*. Returning *this is what makes the setters chain.
    template <typename Field, typename Value>
    With& Set(Field& field, Value value) {
        field = value;
        return *this;
    }
    ListenOptions options;
};

class GoodListenOptionsTest : public ::testing::TestWithParam<Good> {};

TEST_P(GoodListenOptionsTest, AreTakenInAnyOrder) {
    ListenOptions options;
    std::wstring problem;
    const auto& words = GetParam().words;
    // For the row None the vector is empty: the count is 0 and data() may be null, so the parser
    // must not look at a word before checking the count. The assertion ends the test on a refusal,
    // as the comparisons below would say nothing then.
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

// The numbers are the largest accepted: 4294967295 is 2^32 - 1 for the seconds and
// 9223372036854775807 is 2^63 - 1 for the size. In the last row the word after --output is taken
// as its value whatever it looks like, so the first --time names the file and only the second is
// the switch; it does not count as given twice.
INSTANTIATE_TEST_SUITE_P(
    Words, GoodListenOptionsTest,
    ::testing::Values(Good{"None", {}, With()},
                      Good{"All",
                           {L"--seconds", L"4294967295", L"--process", L"a.exe", L"--output",
                            L"C:\\v.log", L"--max-size", L"1048576", L"--time", L"--global"},
                           With()
                               .Seconds(4294967295u)
                               .Process(L"a.exe")
                               .Output(L"C:\\v.log")
                               .MaxSize(1048576)
                               .Time()
                               .Global()},
                      Good{"SwitchesFirstSizeBeforeOutput",
                           {L"--global", L"--time", L"--max-size", L"9223372036854775807",
                            L"--output", L"f"},
                           With().Output(L"f").MaxSize(9223372036854775807u).Time().Global()},
                      Good{"OutputWithoutSize", {L"--output", L"f"}, With().Output(L"f")},
                      Good{"TimeAlone", {L"--time"}, With().Time()},
                      Good{"GlobalAlone", {L"--global"}, With().Global()},
                      Good{"ValueThatLooksLikeAnOption",
                           {L"--output", L"--time", L"--time"},
                           With().Output(L"--time").Time()}),
    [](const ::testing::TestParamInfo<Good>& param) { return param.param.name; });

struct Bad {
    const char* name;
    std::vector<const wchar_t*> words;
    std::wstring problem;
};

void PrintTo(const Bad& c, std::ostream* out) { *out << c.name; }

class BadListenOptionsTest : public ::testing::TestWithParam<Bad> {};

// Only the result and the problem are compared; what a refused parse leaves in options is not laid
// down here.
TEST_P(BadListenOptionsTest, AreRefusedSayingWhy) {
    ListenOptions options;
    std::wstring problem;
    const auto& words = GetParam().words;
    EXPECT_FALSE(
        ParseListenOptions(static_cast<int>(words.size()), words.data(), options, problem));
    EXPECT_EQ(problem, GetParam().problem);
}

// One text serves for a missing, zero, malformed or too large number, so a change of wording in
// the parser has to be made here too.
const std::wstring kSeconds = L"--seconds needs a whole number of seconds above 0";
const std::wstring kSize = L"--max-size needs a whole number of bytes above 0";

// 4294967296 and 9223372036854775808 are each one above the largest value accepted. The number of
// 20 digits is below 2^64, so a check for 64-bit overflow alone would let it through. A size may
// precede --output, so its absence can be judged only after all words are read. GlobalTwice has
// another option in between: a repetition must be noticed even when it is not adjacent.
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
