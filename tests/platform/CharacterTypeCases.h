#pragma once

// One table of character cases, compiled into the host test against the fake platform and into
// the Windows test against the real adapter, so that the fake cannot drift from what Windows
// does. The rows are the characters that decide where a serial number ends: the spaces, quotes
// and punctuation of other scripts, control characters, surrogates, full-width forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/CharacterTypes.h"

namespace charactercases {

inline void ExpectCharacterTypes() {
    using platform::kC1Alpha;
    using platform::kC1Cntrl;
    using platform::kC1Digit;
    using platform::kC1Punct;
    using platform::kC1Space;
    constexpr std::uint16_t kRead = kC1Alpha | kC1Digit | kC1Space | kC1Punct | kC1Cntrl;
    const struct {
        std::uint32_t unit;
        std::uint16_t type;  // of the bits in kRead
    } cases[] = {
        {'A', kC1Alpha},
        {'z', kC1Alpha},
        {'7', kC1Digit},
        {' ', kC1Space},
        {'\t', kC1Space | kC1Cntrl},
        {0x1F, kC1Cntrl},
        {'-', kC1Punct},
        {'"', kC1Punct},
        {'\\', kC1Punct},
        {'*', kC1Punct},
        {0x0085, kC1Space | kC1Cntrl},  // next line, a C1 control
        {0x009F, kC1Cntrl},
        {0x00A0, kC1Space},  // no-break space
        {0x00AB, kC1Punct},  // «
        {0x00BB, kC1Punct},  // »
        {0x00E9, kC1Alpha},  // é
        {0x0141, kC1Alpha},  // Ł
        {0x0660, kC1Digit},  // Arabic-Indic zero
        {0x2002, kC1Space},  // en space
        {0x200B, kC1Cntrl},  // zero-width space, a format character
        {0x201C, kC1Punct},  // “
        {0x201D, kC1Punct},  // ”
        {0x3000, kC1Space},  // ideographic space
        {0x3001, kC1Punct},  // 、
        {0x300C, kC1Punct},  // 「
        {0x300D, kC1Punct},  // 」
        {0x3042, kC1Alpha},  // hiragana a
        {0x4E00, kC1Alpha},  // an ideograph
        {0xD800, 0},         // a high surrogate on its own
        {0xDC00, 0},         // a low surrogate on its own
        {0xFF11, kC1Digit},  // full-width 1
        {0xFF0D, kC1Punct},  // full-width hyphen-minus
        {0xFFFD, 0},         // the replacement character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::CharacterType(static_cast<wchar_t>(c.unit)) & kRead, c.type)
            << "U+" << std::hex << c.unit;
    }
}

inline void ExpectCompatibilityFolds() {
    const struct {
        const wchar_t* text;
        const wchar_t* folded;
    } cases[] = {
        {L"", L""},
        {L"AB-12", L"AB-12"},
        {L"\uFF11\uFF12\uFF13\uFF14\uFF0D\uFF15", L"1234-5"},  // full-width digits and hyphen
        {L"\uFF21\uFF42", L"Ab"},                              // full-width letters
        {L"\u0661\u00B2", L"12"},                              // other digits
        {L"\u00E9\u00C4", L"\u00E9\u00C4"},                    // precomposed letters stay
        {L"\uFB01", L"fi"},                                    // a ligature folds to two
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::FoldCompatibility(c.text), c.folded);
    }
}

}  // namespace charactercases
