// The run's last guard of its secrets: which occurrences it hides, in wide and narrow text.
#include <gtest/gtest.h>

#include "FakePlatform.h"
#include "log/SecretScrubber.h"

namespace {

std::string Narrow(std::string text) {
    SecretScrubber::ScrubNarrow(text);
    return text;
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
        {L"Ab", L"Ab"},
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
// (the fake's Latin-1 makes it "?"); each form is hidden there, and only there.
TEST_F(SecretScrubberTest, HidesTheNarrowedFormsInNarrowText) {
    SecretScrubber::Hide({L"\u0141X"});
    EXPECT_EQ(Narrow("/s AX \"?X\" BAX"), "/s ******** \"********\" BAX");
    EXPECT_EQ(SecretScrubber::Scrub(L"AX ?X \u0141X"), L"AX ?X ********");
    EXPECT_TRUE(SecretScrubber::Hides(L"a \u0141X"));
    EXPECT_FALSE(SecretScrubber::Hides(L"AX ?X B\u0141X ********"));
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

}  // namespace
