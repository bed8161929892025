// The scrubber of what came from outside: which occurrences it hides, and in which forms.
#include <gtest/gtest.h>

#include "log/NarrowByTruncation.h"
#include "log/SecretScrubber.h"
#include "platform/fake/FakePlatform.h"

namespace {

// A record's bytes, as the wide text that the log narrows to them (each byte the unit of its
// value), scrubbed and narrowed again: the forms a secret takes once narrowed are hidden before.
std::string Narrow(const std::string& bytes) {
    std::wstring wide;
    for (const char c : bytes) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    }
    return NarrowByTruncation(SecretScrubber::Scrub(wide));
}

class SecretScrubberTest : public ::testing::Test {
protected:
    void SetUp() override { fake::Reset(); }
    void TearDown() override { SecretScrubber::Hide({}); }
};

TEST_F(SecretScrubberTest, HidesAWordWhereverItStandsOnItsOwn) {
    SecretScrubber::Hide({L"AB-12", L"AB", L""});
    const struct {
        const wchar_t* text;
        const wchar_t* scrubbed;
    } cases[] = {
        {L"AB-12", L"********"},
        {L"failed for \"AB-12\".", L"failed for \"********\"."},
        {L"x AB-12 AB y", L"x ******** ******** y"},
        // The longer word is hidden whole, not its start.
        {L"AB-123", L"********-123"},
        // Inside another word it is part of that word.
        {L"ABC XAB AB1 \u00e9AB", L"ABC XAB AB1 \u00e9AB"},
        {L"ab", L"********"},  // the invariant lower-case form too
        {L"Ab", L"********"},  // and every other letter case
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecretScrubber::Scrub(c.text), c.scrubbed) << fake::ToUtf8(c.text);
    }
}

// A word that ends in a character that is no letter stands on its own once the hidden word it
// touched is masked: it is masked too, rather than left in the clear beside the mask.
TEST_F(SecretScrubberTest, AWordBesideAMaskedOneIsMaskedToo) {
    SecretScrubber::Hide({L"ab-", L"X"});
    EXPECT_EQ(SecretScrubber::Scrub(L"\"ab-X\" ab-Xc"), L"\"****************\" ab-Xc");
    EXPECT_EQ(Narrow("\"ab-X\" ab-Xc"), "\"****************\" ab-Xc");
}

// A word made of asterisks must not make the masks already in a text grow.
TEST_F(SecretScrubberTest, LeavesTheMasksInATextAsTheyAre) {
    SecretScrubber::Hide({L"*"});
    EXPECT_EQ(SecretScrubber::Scrub(L"/serialnumber ******** * x"),
              L"/serialnumber ******** ******** x");
    EXPECT_EQ(Narrow("******** *"), "******** ********");
}

// The log's records are narrowed by truncation (U+0141 keeps 0x41, "A") or by the code page
// (the fake's Latin-1 makes it "?"); each form is hidden before the narrowing.
TEST_F(SecretScrubberTest, HidesTheNarrowedForms) {
    SecretScrubber::Hide({L"\u0141X"});
    EXPECT_EQ(Narrow("/s AX \"?X\" BAX"), "/s ******** \"********\" BAX");
    EXPECT_EQ(SecretScrubber::Scrub(L"AX ?X \u0141X"), L"******** ******** ********");
    EXPECT_EQ(SecretScrubber::Scrub(L"a \u0141X"), L"a ********");
    EXPECT_EQ(SecretScrubber::Scrub(L"B\u0141X B?X ********"), L"B\u0141X B?X ********");
}

// A word the code page lacks wholly (U+0633) narrows to its default character, which any other
// such character narrows to as well: that form tells nothing and stays, so that the record of
// "\u0159\u0641X" reads "??X" rather than one mask per "?". Its truncation ("3") is hidden, and a
// "?" that is the word's own is hidden too.
TEST_F(SecretScrubberTest, TheDefaultCharacterAloneIsNoFormOfAWord) {
    const struct {
        const wchar_t* word;
        const char* text;
        const char* scrubbed;
    } cases[] = {
        {L"\u0633", "\"??X\" ? 3", "\"??X\" ? ********"},  // only its truncation
        {L"\u0633\u0633", "?? 33", "?? ********"},         // nor a run of them
        {L"a\u0633", "a? a3", "******** ********"},        // a form with a letter of its own
        {L"?", "? x", "******** x"},                       // its own "?"
        {L"?\u0633", "?? ?3", "******** ********"},        // its own "?" within the form
    };
    for (const auto& c : cases) {
        SecretScrubber::Hide({c.word});
        EXPECT_EQ(Narrow(c.text), c.scrubbed) << c.text;
    }
}

// A space of any width folds to the blank, yet compares as itself: a secret of spaces hides those
// spaces, not every blank that stands between two characters that are no letters.
TEST_F(SecretScrubberTest, ASecretOfSpacesHidesNoBlank) {
    for (const wchar_t* word : {L"\u00A0", L"\u3000", L"\u2002\u2002"}) {
        SecretScrubber::Hide({word});
        EXPECT_EQ(SecretScrubber::Scrub(L"(a) - " + std::wstring(word) + L" c"),
                  L"(a) - ******** c");
    }
}

TEST_F(SecretScrubberTest, HidingAgainReplacesTheEarlierRunsWords) {
    SecretScrubber::Hide({L"ONE"});
    SecretScrubber::Hide({L"TWO"});
    EXPECT_EQ(SecretScrubber::Scrub(L"ONE TWO"), L"ONE ********");
    EXPECT_EQ(Narrow("ONE TWO"), "ONE ********");
}

// A code page that refuses the word leaves its other forms hidden.
TEST_F(SecretScrubberTest, ARefusedNarrowingKeepsTheOtherForms) {
    fake::Get().refuseNarrowing = true;
    SecretScrubber::Hide({L"SECRET"});
    EXPECT_EQ(Narrow("a SECRET"), "a ********");
    EXPECT_EQ(SecretScrubber::Scrub(L"a SECRET"), L"a ********");
}

// Every form a secret takes on its way out, and none of it inside a longer word.
TEST_F(SecretScrubberTest, HidesEveryFormOfAWord) {
    const struct {
        const wchar_t* word;
        const wchar_t* text;
        const wchar_t* scrubbed;
    } cases[] = {
        // Every letter case.
        {L"abcd-efgh", L"ABCD-EFGH Abcd-Efgh", L"******** ********"},
        {L"\u00e9t\u00e9", L"\u00c9T\u00c9", L"********"},
        // Folded: a full-width copy before a code page folds it.
        {L"1234-5678", L"\uff11\uff12\uff13\uff14\uff0d\uff15\uff16\uff17\uff18", L"********"},
        {L"AB12", L"\uff41\uff42\uff11\uff12", L"********"},
        // Escaped by a backslash, as libraries quote arguments.
        {L"AB\\CD-1234", L"failed: \"AB\\\\CD-1234\"", L"failed: \"********\""},
        {L"AB\"CD-1234", L"failed: \"AB\\\"CD-1234\"", L"failed: \"********\""},
        // A lone surrogate replaced, as a conversion does.
        {L"AB\xd800"
         L"CD",
         L"AB\ufffdCD", L"********"},
        // Beginning with a mask, or only asterisks: hidden whole; a mask alone stays.
        {L"********1234", L"x ********1234", L"x ********"},
        {L"***", L"*** ********", L"******** ********"},
        {L"**********", L"**********", L"********"},
    };
    for (const auto& c : cases) {
        SecretScrubber::Hide({c.word});
        EXPECT_EQ(SecretScrubber::Scrub(c.text), c.scrubbed) << fake::ToUtf8(c.text);
    }
}

// A letter or digit of any script continues a word; a space of any width, punctuation of any
// script, a control character or a lone surrogate ends it.
TEST_F(SecretScrubberTest, AWordEndsWhereWindowsSaysALetterOrDigitEnds) {
    SecretScrubber::Hide({L"1234-5678"});
    const struct {
        const wchar_t* text;
        const wchar_t* scrubbed;
    } cases[] = {
        {L"\u00a01234-5678\u00a0", L"\u00a0********\u00a0"},
        {L"\u00ab1234-5678\u00bb", L"\u00ab********\u00bb"},
        {L"\u201c1234-5678\u201d", L"\u201c********\u201d"},
        {L"\u300c1234-5678\u300d\u3001", L"\u300c********\u300d\u3001"},
        {L"\u30001234-5678\u2002\u200b", L"\u3000********\u2002\u200b"},
        {L"\x85"
         L"1234-5678",
         L"\x85********"},
        {L"\xd800"
         L"1234-5678\xdc00",
         L"\xd800********\xdc00"},
        // Inside a word of Latin-1 letters it is part of that word, in every form.
        {L"\u00e91234-5678 1234-5678\u00f1", L"\u00e91234-5678 1234-5678\u00f1"},
        // Beside a letter that a narrowing turns into no letter, it would stand alone in the
        // log: U+4E00 truncates to a zero byte, U+FF11 to a control character.
        {L"1234-5678\u4e00 \uff111234-5678", L"********\u4e00 \uff11********"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SecretScrubber::Scrub(c.text), c.scrubbed) << fake::ToUtf8(c.text);
    }
}

}  // namespace
