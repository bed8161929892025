#pragma once

// The decoder's cases, compiled into the host test (wchar_t of 32 bits) and into the Windows test
// (16 bits), so that both widths are seen.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "text/Utf8.h"

namespace utf8cases {

inline std::wstring Units(const std::vector<std::uint32_t>& units) {
    std::wstring wide;
    for (const std::uint32_t unit : units) {
        wide += static_cast<wchar_t>(unit);
    }
    return wide;
}

// Invalid input keeps its unchecked reading: the fuzz run reads arbitrary bytes through the
// decoder, and its seeded run and corpus depend on what each byte gives.
inline void ExpectDecodedAsTheLeadBytesSay() {
    const struct {
        const char* name;
        std::string utf8;
        std::vector<std::uint32_t> units;    // wchar_t of 32 bits (the host)
        std::vector<std::uint32_t> units16;  // wchar_t of 16 bits (Windows), where they differ
    } cases[] = {
        {"Empty", "", {}, {}},
        {"Ascii", std::string("a/\"\0\x7F", 5), {'a', '/', '"', 0, 0x7F}, {}},
        {"TwoBytes", "\xC2\x80\xC3\xA4\xDF\xBF", {0x80, 0xE4, 0x7FF}, {}},
        {"ThreeBytes", "\xE0\xA0\x80\xE4\xB8\x80\xEF\xBF\xBF", {0x800, 0x4E00, 0xFFFF}, {}},
        {"FourBytes",
         "\xF0\x90\x80\x80\xF0\x90\x90\xB7\xF4\x8F\xBF\xBF",
         {0x10000, 0x10437, 0x10FFFF},
         {0xD800, 0xDC00, 0xD801, 0xDC37, 0xDBFF, 0xDFFF}},
        // The transcript's form of lone surrogates, and of a pair written unit by unit.
        {"Surrogates", "\xED\xA0\x81x\xED\xBF\xBF", {0xD801, 'x', 0xDFFF}, {}},
        {"PairOfSurrogateForms", "\xED\xA0\x81\xED\xB0\xB7", {0xD801, 0xDC37}, {}},
        {"Overlong", "\xC0\x80\xC1\xBF\xE0\x80\xAF\xF0\x80\x80\x80", {0, 0x7F, 0x2F, 0}, {}},
        {"BeyondUnicode",
         "\xF4\x90\x80\x80\xF7\xBF\xBF\xBF",
         {0x110000, 0x1FFFFF},
         {0xFFFD, 0xFFFD}},
        {"LeadOfFiveOrMoreReadAsFour",
         "\xF8\x88\x80\x80\xFC\x80\x80\x80\xFF\xBF\xBF\xBF",
         {0x8000, 0x100000, 0x1FFFFF},
         {0x8000, 0xDBC0, 0xDC00, 0xFFFD}},
        {"ContinuationByteLeadsTwo", "\x80x\xBF\xBF", {0x38, 0x7FF}, {}},
        {"LeadTakesTheBytesAfterIt", "\xC3x\xE4xyz", {0xF8, 0x4E39, 'z'}, {}},
        {"CutAfterTheLeadOfTwo", "\xC3", {0x03}, {}},
        {"CutInsideThree", "x\xE4\xB8", {'x', 0x138}, {}},
        {"CutInsideFour", "\xF0\x90\x90", {0x410}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool narrow = sizeof(wchar_t) == 2 && !c.units16.empty();
        EXPECT_EQ(text::FromUtf8(c.utf8), Units(narrow ? c.units16 : c.units));
    }
}

// The encoder's form of every unit of 16 bits, a lone surrogate too, decodes to that unit, as the
// transcript needs; that of every character beyond to one unit (32 bits) or a pair (16 bits) that
// the encoder turns back into the same bytes.
inline void ExpectEveryCodeRoundTrips() {
    std::vector<std::uint32_t> failed;
    for (std::uint32_t code = 0; code <= 0x10FFFF; ++code) {
        std::string utf8;
        text::AppendUtf8(code, utf8);
        const std::wstring wide = text::FromUtf8(utf8);
        const bool back = code <= 0xFFFF ? wide == Units({code})
                                         : wide.size() == (sizeof(wchar_t) == 2 ? 2u : 1u) &&
                                               text::ToUtf8(wide) == utf8;
        if (!back && failed.size() < 10) {
            failed.push_back(code);
        }
    }
    EXPECT_EQ(failed, std::vector<std::uint32_t>{});
}

}  // namespace utf8cases
