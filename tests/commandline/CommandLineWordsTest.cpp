#include <gtest/gtest.h>

#include <initializer_list>

#include "commandline/SerialNumberMasking.h"

namespace {

struct MaskCase {
    const wchar_t* text;
    const wchar_t* masked;
};

void ExpectMasked(std::initializer_list<MaskCase> cases) {
    for (const MaskCase& c : cases) {
        EXPECT_EQ(MaskSerialNumbers(c.text), c.masked)
            << ::testing::PrintToString(std::wstring(c.text));
    }
}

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
    ExpectMasked({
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
    });
}

// A serial number that opens a quote is masked word by word up to the word that closes it.
TEST(MaskSerialNumbers, MasksAQuotedSerialNumberUpToItsClosingQuote) {
    ExpectMasked({
        {L"/serialnumber \"12 34\"", L"/serialnumber ******** ********"},
        {L"/serialnumber '12 34 56' /s", L"/serialnumber ******** ******** ******** /s"},
        // Closed in its own word: one word, as without quotes.
        {L"/serialnumber \"1234\" /s 56", L"/serialnumber ******** /s 56"},
        {L"/serialnumber \"\" /s 56", L"/serialnumber ******** /s 56"},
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
        // A quote that does not begin the serial number opens nothing; the word after it is the
        // rest of the serial number all the same.
        {L"/serialnumber 12\" 34\" /s 56", L"/serialnumber ******** ******** /s 56"},
        {L"/family \"Blue Harbour\" /serialnumber 1",
         L"/family \"Blue Harbour\" /serialnumber ********"},
        // A serial-number flag inside quotes starts a serial number of its own, which may end
        // after the first one.
        {L"/serialnumber \"a /serialnumber 'b c\" d' /s e",
         L"/serialnumber ******** ******** ******** ******** ******** /s e"},
        // The first word that ends with the quote closes it, whatever it holds.
        {L"/serialnumber \"a /serialnumber \"b\" /s c\" d",
         L"/serialnumber ******** ******** ******** /s c\" d"},
    });
}

// Every form in which a serial number is passed, on purpose or by a near miss of the syntax.
TEST(MaskSerialNumbers, MasksTheSerialNumberInEveryFormItIsPassed) {
    ExpectMasked({
        // The value after ":" or "=" in a word that begins with the flag name.
        {L"/serialnumber:SECRET /s", L"/serialnumber:******** /s"},
        {L"-SerialNumber=SECRET", L"-SerialNumber=********"},
        {L"/SERIALNUMBER:\"SECRET\"", L"/SERIALNUMBER:********"},
        {L"/serialnumber:", L"/serialnumber:"},
        {L"/serialnumberX:SECRET", L"/serialnumberX:SECRET"},
        {L"/serialnumbe:SECRET", L"/serialnumbe:SECRET"},
        // The flag name followed by a tab or another control character within one word.
        {L"/serialnumber\tSECRET /s", L"/serialnumber\t******** /s"},
        {L"/serialnumber\x1FSECRET", L"/serialnumber\x1F********"},
        {L"/serialnumber\x85SECRET", L"/serialnumber\x85********"},
        {L"/serialnumber\t", L"/serialnumber\t"},
        // A flag word in quotes: the next word as after the flag itself.
        {L"\"/serialnumber SECRET\"", L"\"/serialnumber ********"},
        {L"'-SerialNumber SECRET /s", L"'-SerialNumber ******** /s"},
        {L"\"/serialnumber\" 1234", L"\"/serialnumber\" ********"},
        {L"\"/serialnumber\" \"12 34\"", L"\"/serialnumber\" ******** ********"},
        {L"\"/serialnumberx SECRET", L"\"/serialnumberx SECRET"},
        // The rest of a serial number with a blank in it: every word up to the next flag.
        {L"/serialnumber ABCD EFGH", L"/serialnumber ******** ********"},
        {L"/serialnumber ABCD EFGH IJKL /s MNOP",
         L"/serialnumber ******** ******** ******** /s MNOP"},
        {L"/serialnumber 12\"SECRET1 SECRET2\"78", L"/serialnumber ******** ********"},
        {L"/serialnumber ABCD  /s", L"/serialnumber ******** ******** /s"},
        {L"/serialnumber ABCD -x EFGH", L"/serialnumber ******** -x EFGH"},
        {L"/serialnumber:AB CD /s", L"/serialnumber:******** ******** /s"},
        {L"/serialnumber ABCD \"/s\" EFGH", L"/serialnumber ******** ******** ********"},
    });
}

TEST(FindMaskedParts, GivesWhereEachWordsSerialNumberBegins) {
    EXPECT_EQ(FindMaskedParts(
                  {L"/serialnumber", L"", L"ABC", L"DEF", L"/s", L"GHI", L"\"/serialnumber=JKL"}),
              (std::vector<MaskedPart>{kNotMasked, kNotMasked, 0, 0, kNotMasked, kNotMasked, 15}));
    EXPECT_EQ(std::wstring(kSerialNumberMask), L"********");
}

// What the run must hide wherever it occurs: the serial numbers as the parser reads them.
TEST(HiddenWords, AreTheMaskedPartsWithoutTheirQuotesOnceEach) {
    const struct {
        const wchar_t* text;
        std::vector<std::wstring> hidden;
    } cases[] = {
        {L"/family F /s", {}},
        {L"/serialnumber \"12 34\" /s", {L"12", L"34"}},
        {L"/serialnumber:SECRET /serialnumber SECRET", {L"SECRET"}},
        {L"/serialnumber\tA B", {L"A", L"B"}},
        {L"/serialnumber ABCD  \"\"", {L"ABCD"}},
        {L"/serialnumber 12\"SECRET1 SECRET2\"78", {L"12\"SECRET1", L"SECRET2\"78"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HiddenWords(c.text), c.hidden) << ::testing::PrintToString(std::wstring(c.text));
    }
}

}  // namespace
