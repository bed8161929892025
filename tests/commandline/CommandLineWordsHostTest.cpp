// The one reading of the command line: its words, their values and their secret parts, and the
// one way each is shown.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "commandline/CommandLineWords.h"
#include "log/SecretScrubber.h"
#include "platform/fake/FakePlatform.h"

namespace {

// The words shown, joined: the arguments record's copy.
std::wstring MaskSerialNumbers(const wchar_t* text) { return CommandLineWords(text).ShownText(); }

std::vector<std::wstring_view> SplitWords(const wchar_t* text) {
    const CommandLineWords words(text);
    std::vector<std::wstring_view> split;
    for (size_t i = 0; i < words.Count(); ++i) {
        split.push_back(words.Text(i));
    }
    return split;
}

std::vector<size_t> FindMaskedParts(const wchar_t* text) {
    const CommandLineWords words(text);
    std::vector<size_t> parts;
    for (size_t i = 0; i < words.Count(); ++i) {
        parts.push_back(words.SecretPart(i));
    }
    return parts;
}

std::vector<std::wstring> HiddenWords(const wchar_t* text) {
    return CommandLineWords(text).Secrets();
}

constexpr size_t kNotMasked = CommandLineWords::kNoSecret;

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

TEST(CommandLineWords, SplitsAtEveryBlankOnlyKeepingEmptyWords) {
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

TEST(CommandLineWords, MasksTheFirstNonEmptyWordAfterEachSerialNumberFlagWord) {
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
TEST(CommandLineWords, MasksAQuotedSerialNumberUpToItsClosingQuote) {
    ExpectMasked({
        {L"/serialnumber \"12 34\"", L"/serialnumber ******** ********"},
        {L"/serialnumber '12 34 56' /s", L"/serialnumber ******** ******** ******** /s"},
        // Closed in its own word: one word, as without quotes.
        {L"/serialnumber \"1234\" /s 56", L"/serialnumber ******** /s 56"},
        {L"/serialnumber \"\" /s 56", L"/serialnumber ******** /s 56"},
        // A lone quote opens; a lone quote later closes.
        {L"/serialnumber \" 1234 \" /s", L"/serialnumber ******** ******** ******** /s"},
        // An empty word inside the quotes is no secret: it stays empty.
        {L"/serialnumber \"12  34\" /s", L"/serialnumber ********  ******** /s"},
        // Empty words before it are passed over, as for an unquoted serial number.
        {L"/serialnumber  \"12 34\" /s", L"/serialnumber  ******** ******** /s"},
        // Only the same quote closes; without it every word to the last is masked but a flag.
        {L"/serialnumber '12\" 34' /s", L"/serialnumber ******** ******** /s"},
        {L"/serialnumber \"12 34' /s", L"/serialnumber ******** ******** /s"},
        {L"/serialnumber \"12 34' x", L"/serialnumber ******** ******** ********"},
        {L"/serialnumber \"12 34 ", L"/serialnumber ******** ******** "},
        // A quote that does not begin the serial number opens nothing; the word after it is the
        // rest of the serial number all the same.
        {L"/serialnumber 12\" 34\" /s 56", L"/serialnumber ******** ******** /s 56"},
        {L"/family \"Blue Harbour\" /serialnumber 1",
         L"/family \"Blue Harbour\" /serialnumber ********"},
        // A serial-number flag inside quotes starts a serial number of its own, which may end
        // after the first one; the parser reads it as a flag, so it is shown.
        {L"/serialnumber \"a /serialnumber 'b c\" d' /s e",
         L"/serialnumber ******** /serialnumber ******** ******** ******** /s e"},
        // The first word that ends with the quote closes it, whatever it holds.
        {L"/serialnumber \"a /serialnumber \"b\" /s c\" d",
         L"/serialnumber ******** /serialnumber ******** /s c\" d"},
        // Any flag inside the quotes is read as a flag and shown.
        {L"/serialnumber \"12 /s 34\" /x 5", L"/serialnumber ******** /s ******** /x 5"},
    });
}

// Every form in which a serial number is passed, on purpose or by a near miss of the syntax.
TEST(CommandLineWords, MasksTheSerialNumberInEveryFormItIsPassed) {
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
        {L"/serialnumber ABCD  /s", L"/serialnumber ********  /s"},
        {L"/serialnumber ABCD -x EFGH", L"/serialnumber ******** -x EFGH"},
        {L"/serialnumber:AB CD /s", L"/serialnumber:******** ******** /s"},
        {L"/serialnumber ABCD \"/s\" EFGH", L"/serialnumber ******** ******** ********"},
    });
}

TEST(CommandLineWords, GivesWhereEachWordsSerialNumberBegins) {
    EXPECT_EQ(FindMaskedParts(L"/serialnumber  ABC DEF /s GHI \"/serialnumber=JKL"),
              (std::vector<size_t>{kNotMasked, kNotMasked, 0, 0, kNotMasked, kNotMasked, 15}));
    EXPECT_EQ(std::wstring(kSerialNumberMask), L"********");
}

// What the run must hide wherever it occurs: the serial numbers as the parser reads them.
TEST(CommandLineWords, AreTheMaskedPartsWithoutTheirQuotesOnceEach) {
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

// After the flag name, anything that is no letter or digit as Windows classifies it separates
// the serial number: a space of any width, a control character, punctuation of any script.
TEST(CommandLineWords, MasksWhatFollowsTheFlagNameAfterAnySeparator) {
    ExpectMasked({
        {L"/serialnumber\u30001234-5678 /s", L"/serialnumber\u3000******** /s"},
        {L"/serialnumber\u00a01234-5678", L"/serialnumber\u00a0********"},
        {L"/serialnumber\u20021234-5678", L"/serialnumber\u2002********"},
        {L"/serialnumber\u200b1234-5678", L"/serialnumber\u200b********"},
        {L"/serialnumber\u00ab1234-5678\u00bb", L"/serialnumber\u00ab********"},
        {L"/serialnumber\u300c1234-5678\u300d", L"/serialnumber\u300c********"},
        {L"/serialnumber\u30011234-5678", L"/serialnumber\u3001********"},
        {L"/serialnumber\u201c1234-5678\u201d", L"/serialnumber\u201c********"},
        {L"/serialnumber-1234", L"/serialnumber-********"},
        {L"/serialnumber\xd800"
         L"1234",
         L"/serialnumber\xd800********"},
        // A letter or digit of any script goes on with the name: another flag.
        {L"/serialnumber\u00e91234", L"/serialnumber\u00e91234"},
        {L"/serialnumber\uff11234", L"/serialnumber\uff11234"},
    });
}

// An empty word is no secret, and a flag is read as a flag unless it is the value itself.
TEST(CommandLineWords, ShowsEmptyWordsAndFlagsThatAreNoValue) {
    ExpectMasked({
        {L"/serialnumber  /s", L"/serialnumber  /s"},
        {L"/serialnumber /s", L"/serialnumber ********"},
        {L"/serialnumber   ", L"/serialnumber   "},
        {L"/serialnumber A  B", L"/serialnumber ********  ********"},
    });
}

TEST(CommandLineWords, GivesEachWordsTextValueAndPlace) {
    const CommandLineWords words(L"/s \"F 'x'  ");
    ASSERT_EQ(words.Count(), 5u);
    EXPECT_EQ(words.Text(1), L"\"F");
    EXPECT_EQ(words.Value(1), L"F");
    EXPECT_EQ(words.ValueOffset(1), 1u);
    EXPECT_EQ(words.Value(2), L"x");
    EXPECT_EQ(words.ValueOffset(2), 1u);
    EXPECT_EQ(words.Value(3), L"");
    EXPECT_TRUE(words.IsFlag(0));
    EXPECT_FALSE(words.IsFlag(1));
}

class ShownTest : public ::testing::Test {
protected:
    void SetUp() override { fake::Reset(); }
    void TearDown() override { SecretScrubber::Hide({}); }
};

// One function shows a word and each form the parser makes of it: the secret part becomes the
// mask, the part before it stays, whatever form is shown.
TEST_F(ShownTest, ShowsEveryFormOfAWordWithTheSameMask) {
    const CommandLineWords words(L"/family \"/serialnumber:X\" /SERIALNUMBER=Y /serialnumber Z");
    EXPECT_EQ(words.ShownWord(1), L"\"/serialnumber:********");
    EXPECT_EQ(words.ShownValue(1), L"/serialnumber:********");
    EXPECT_EQ(words.Shown(2, L"serialnumber=y", 1), L"serialnumber=********");
    EXPECT_EQ(words.ShownValue(4), L"********");
    EXPECT_EQ(words.ShownValue(0), L"/family");
}

// A copy of a secret in another word is scrubbed where the word is shown.
TEST_F(ShownTest, ScrubsTheRunsSecretsInTheOtherWords) {
    const CommandLineWords words(L"/family ABCD-EFGH /serialnumber abcd-efgh");
    SecretScrubber::Hide(words.Secrets());
    EXPECT_EQ(words.ShownText(), L"/family ******** /serialnumber ********");
    EXPECT_EQ(words.ShownValue(1), L"********");
}

}  // namespace
