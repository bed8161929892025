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

// A serial number that opens a quote is masked word by word up to the word that closes it.
TEST(MaskSerialNumbers, MasksAQuotedSerialNumberUpToItsClosingQuote) {
    const struct {
        const wchar_t* text;
        const wchar_t* masked;
    } cases[] = {
        {L"/serialnumber \"12 34\"", L"/serialnumber ******** ********"},
        {L"/serialnumber '12 34 56' /s", L"/serialnumber ******** ******** ******** /s"},
        // Closed in its own word: one word, as without quotes.
        {L"/serialnumber \"1234\" 56", L"/serialnumber ******** 56"},
        {L"/serialnumber \"\" 56", L"/serialnumber ******** 56"},
        // A lone quote opens; a lone quote later closes.
        {L"/serialnumber \" 1234 \" /s", L"/serialnumber ******** ******** ******** /s"},
        // Empty words inside the quotes are words of the serial number too.
        {L"/serialnumber \"12  34\" /s", L"/serialnumber ******** ******** ******** /s"},
        // Empty words before it are passed over, as for an unquoted serial number.
        {L"/serialnumber  \"12 34\" /s", L"/serialnumber  ******** ******** /s"},
        // Only the same quote closes; without it every word to the last is masked.
        {L"/serialnumber '12\" 34' /s", L"/serialnumber ******** ******** /s"},
        {L"/serialnumber \"12 34' /s", L"/serialnumber ******** ******** ********"},
        {L"/serialnumber \"12 34 ", L"/serialnumber ******** ******** ********"},
        // A quote that does not begin the serial number opens nothing.
        {L"/serialnumber 12\" 34\"", L"/serialnumber ******** 34\""},
        {L"/family \"Blue Harbour\" /serialnumber 1",
         L"/family \"Blue Harbour\" /serialnumber ********"},
        {L"\"/serialnumber\" \"12 34\"", L"\"/serialnumber\" \"12 34\""},
        // A serial-number flag inside quotes starts a serial number of its own, which may end
        // after the first one.
        {L"/serialnumber \"a /serialnumber 'b c\" d' e",
         L"/serialnumber ******** ******** ******** ******** ******** e"},
        // The first word that ends with the quote closes it, whatever it holds.
        {L"/serialnumber \"a /serialnumber \"b\" c\" d",
         L"/serialnumber ******** ******** ******** c\" d"},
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
