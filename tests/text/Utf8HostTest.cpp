// The one UTF-8 encoder and decoder of the lowest layer, which the stand-in's journal and
// environment use, and the fake transcript's unit-by-unit form built on the encoder.
#include <gtest/gtest.h>

#include <string>

#include "Utf8DecodeCases.h"
#include "platform/fake/FakePlatform.h"
#include "text/Utf8.h"

namespace {

TEST(Utf8HostTest, EncodesCharactersAndTurnsLoneSurrogatesIntoTheReplacementCharacter) {
    const struct {
        std::wstring text;
        std::string utf8;
    } cases[] = {
        {L"", ""},
        {L"a/\"", "a/\""},
        {L"\u00E4\u07FF", "\xC3\xA4\xDF\xBF"},
        {L"\u0800\u4E00\uFFFF", "\xE0\xA0\x80\xE4\xB8\x80\xEF\xBF\xBF"},
        {std::wstring{wchar_t(0xD801), wchar_t(0xDC37)}, "\xF0\x90\x90\xB7"},  // a pair: U+10437
        {std::wstring{wchar_t(0xD801), L'x'}, "\xEF\xBF\xBDx"},                // a lone high
        {std::wstring{L'x', wchar_t(0xDC37)}, "x\xEF\xBF\xBD"},                // a lone low
        {std::wstring{wchar_t(0xDC37), wchar_t(0xD801)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::wstring{wchar_t(0xD801)}, "\xEF\xBF\xBD"},  // a high at the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::ToUtf8(c.text), c.utf8) << ::testing::PrintToString(c.text);
    }
}

// What the program passed, unit by unit, so that a test sees a lone surrogate as it was.
TEST(Utf8HostTest, TranscriptKeepsEveryUnitAndGivesItBack) {
    const std::wstring units{L'a', wchar_t(0xD801), wchar_t(0xDC37), wchar_t(0xDFFF), L'\u00E4'};
    const std::string utf8 = fake::ToUtf8(units);
    EXPECT_EQ(utf8, "a\xED\xA0\x81\xED\xB0\xB7\xED\xBF\xBF\xC3\xA4");
    EXPECT_EQ(text::FromUtf8(utf8), units);
}

TEST(Utf8HostTest, DecodesEachSequenceAsItsLeadByteSays) {
    utf8cases::ExpectDecodedAsTheLeadBytesSay();
}

TEST(Utf8HostTest, DecodesTheEncodersFormOfEveryCodeBackToIt) {
    utf8cases::ExpectEveryCodeRoundTrips();
}

}  // namespace
