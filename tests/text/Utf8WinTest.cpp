// The decoder where wchar_t has 16 bits: the shared cases, and valid UTF-8 as Windows decodes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Utf8DecodeCases.h"
#include "tests/win32support/WinTestSupport.h"
#include "text/Utf8.h"

namespace {

TEST(Utf8WinTest, DecodesEachSequenceAsItsLeadByteSays) {
    utf8cases::ExpectDecodedAsTheLeadBytesSay();
}

TEST(Utf8WinTest, DecodesTheEncodersFormOfEveryCodeBackToIt) {
    utf8cases::ExpectEveryCodeRoundTrips();
}

// Every character but the surrogates, which UTF-8 does not carry, as MultiByteToWideChar gives it.
TEST(Utf8WinTest, DecodesEveryCharacterAsWindowsDoes) {
    std::vector<std::uint32_t> differing;
    for (std::uint32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF) {
            continue;
        }
        std::string utf8;
        text::AppendUtf8(code, utf8);
        if (text::FromUtf8(utf8) != wintest::FromUtf8(utf8) && differing.size() < 10) {
            differing.push_back(code);
        }
    }
    EXPECT_EQ(differing, std::vector<std::uint32_t>{});
}

}  // namespace
