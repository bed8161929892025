#pragma once

// One table of culture cases, compiled into the host test against the fake platform and into the
// Windows test against the real adapter, so that the fake cannot drift from what Windows does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/Culture.h"

namespace culturecases {

// userDefault: the culture the platform reports as the user's default.
inline void ExpectCultureNamesFromLcids(const std::wstring& userDefault) {
    const struct {
        std::uint32_t lcid;
        const wchar_t* name;  // null: the platform has none
    } cases[] = {
        {0, userDefault.c_str()},       // LOCALE_NEUTRAL
        {0x0400, userDefault.c_str()},  // LOCALE_USER_DEFAULT
        {127, L""},                     // the invariant culture
        {1031, L"de-DE"},
        {1033, L"en-US"},
        {1055, L"tr-TR"},
        {0x12345678, nullptr},
    };
    for (const auto& c : cases) {
        std::wstring name = L"unchanged";
        EXPECT_EQ(platform::CultureNameFromLcid(c.lcid, name), c.name != nullptr) << c.lcid;
        EXPECT_EQ(name, c.name != nullptr ? c.name : L"unchanged") << c.lcid;
    }
}

inline void ExpectInvariantLowerCase() {
    const struct {
        const wchar_t* text;
        const wchar_t* lower;
    } cases[] = {
        {L"", L""},
        {L"FAMILY", L"family"},
        {L"/SerialNUMBER", L"/serialnumber"},
        {L"I", L"i"},  // no dotless i, whatever the culture
        {L"\u00C4\u00D6\u00DC-Id", L"\u00E4\u00F6\u00FC-id"},
        // Beyond Latin-1: Latin Extended, Greek (no final sigma), a capital whose small letter lies
        // in Latin-1, and one beyond the first plane, which Windows holds as a pair of surrogates.
        {L"\u0100\u0391\u03A3\u0178\u2C6F", L"\u0101\u03B1\u03C3\u00FF\u0250"},
        {L"\U00010400", L"\U00010428"},
        // Capitals that the invariant rules leave alone: the dotted I, the Kelvin sign, the
        // capital sharp s.
        {L"\u0130\u212A\u1E9E", L"\u0130\u212A\u1E9E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::ToLowerInvariant(c.text), c.lower)
            << ::testing::PrintToString(std::wstring(c.text));
    }
}

}  // namespace culturecases
