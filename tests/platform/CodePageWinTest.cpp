// The narrowing by code page and the widening of the standard library's descriptions.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>

#include "exception/Exception.h"
#include "platform/CodePage.h"
#include "platform/win32/CodePageConversion.h"

namespace {

const wchar_t kRefused[] =
    L"Conversion from WideChar to MultiByte failed.  Please check the content of the string "
    L"and/or locale settings.";

std::wstring MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Exception& e) {
        return e.Message();
    }
    return L"<no Exception>";
}

TEST(CodePageWinTest, NarrowsWithoutBestFitSoMissingCharactersBecomeTheDefaultCharacter) {
    const struct {
        unsigned codePage;
        std::wstring text;
        std::string expected;
    } cases[] = {
        {1252, L"Gr\u00FC\u00DFe \u20AC",
         "Gr\xFC\xDF"
         "e \x80"},
        {1252, L"\u0416", "?"},         // Cyrillic: not in Western European
        {1252, L"\u0100\u221E", "??"},  // best fit would give "A8"
        {1251, L"\u0416", "\xC6"},
        // UTF-8 and UTF-7 have no best fit to switch off, and Windows refuses the flag for both;
        // Wine refuses it for UTF-7 only, so UTF-7 is the case that shows the conversion
        // without the flag here.
        {65001, L"\u00E9\u0416", "\xC3\xA9\xD0\x96"},
        {65000, L"a\u00E9", "a+AOk-"},
        {1252, L"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::NarrowInExplicitCodePage(c.codePage, c.text.c_str()), c.expected)
            << "code page " << c.codePage;
    }
}

TEST(CodePageWinTest, RefusedConversionAndNullTextRaiseTheirMessages) {
    EXPECT_EQ(MessageOf([] { platform::NarrowInExplicitCodePage(12345, L"text"); }), kRefused);
    EXPECT_EQ(MessageOf([] { platform::NarrowByCodePage(nullptr); }),
              L"NULLPTR is not supported for this conversion.");
}

TEST(CodePageWinTest, NarrowByCodePageFollowsTheThreadsLocale) {
    const LCID previous = GetThreadLocale();
    ASSERT_TRUE(SetThreadLocale(MAKELCID(0x0419, SORT_DEFAULT)));  // Russian: code page 1251
    const std::string russian = platform::NarrowByCodePage(L"\u0416");
    SetThreadLocale(previous);
    EXPECT_EQ(russian, "\xC6");
}

TEST(CodePageWinTest, WidensFromTheAnsiCodePage) {
    EXPECT_EQ(platform::WidenFromAnsiCodePage(""), L"");
    if (GetACP() != 1252) {
        GTEST_SKIP() << "the prefix's ANSI code page is " << GetACP();
    }
    EXPECT_EQ(platform::WidenFromAnsiCodePage("bad_alloc Gr\xFC\xDF"
                                              "e"),
              L"bad_alloc Gr\u00FC\u00DFe");
}

}  // namespace
