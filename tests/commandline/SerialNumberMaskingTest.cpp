#include <gtest/gtest.h>

#include "commandline/SerialNumberMasking.h"

namespace {

TEST(SplitWords, SplitsAtEveryBlankOnlyKeepingEmptyWords) {
    const struct {
        const wchar_t* text;
        std::vector<std::wstring_view> words;
    } cases[] = {
        {L"", {L""}},
        {L"/s", {L"/s"}},
        {L"/s  /family F", {L"/s", L"", L"/family", L"F"}},
        {L"a ", {L"a", L""}},
        {L" a", {L"", L"a"}},
        {L"a\tb\"c d\"", {L"a\tb\"c", L"d\""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitWords(c.text), c.words) << ::testing::PrintToString(std::wstring(c.text));
    }
}

TEST(MaskSerialNumbers, MasksTheFirstNonEmptyWordAfterEachSerialNumberFlagWord) {
    const struct {
        const wchar_t* text;
        const wchar_t* masked;
    } cases[] = {
        {L"", L""},
        {L"/s /family F", L"/s /family F"},
        {L"/serialnumber 1234", L"/serialnumber ********"},
        {L"-SerialNumber 1234 /s", L"-SerialNumber ******** /s"},
        {L"/SERIALNUMBER 1", L"/SERIALNUMBER ********"},
        {L"/serialnumber  1234", L"/serialnumber  ********"},
        {L"/serialnumber \"12 34\"", L"/serialnumber ******** 34\""},
        {L"/serialnumber /serialnumber 1234", L"/serialnumber ******** ********"},
        {L"/serialnumber 1 /family F /serialnumber 2",
         L"/serialnumber ******** /family F "
         L"/serialnumber ********"},
        {L"/serialnumber", L"/serialnumber"},
        {L"/serialnumber ", L"/serialnumber "},
        {L"/serialnumber  ", L"/serialnumber  "},
        {L"//serialnumber 1234", L"//serialnumber 1234"},
        {L"serialnumber 1234", L"serialnumber 1234"},
        {L"/serialnumbers 1234", L"/serialnumbers 1234"},
        {L"\"/serialnumber\" 1234", L"\"/serialnumber\" 1234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaskSerialNumbers(c.text), c.masked)
            << ::testing::PrintToString(std::wstring(c.text));
    }
}

TEST(FindMaskedWords, MarksTheWordsByPosition) {
    EXPECT_EQ(FindMaskedWords({L"/serialnumber", L"", L"ABC", L"DEF"}),
              (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(std::wstring(kSerialNumberMask), L"********");
}

}  // namespace
