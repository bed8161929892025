// The expanded string read from the 32-bit view of the local-machine hive.
#include <gtest/gtest.h>

#include "platform/Registry.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using wintest::RegistryView;

class RegistryWinTest : public ::testing::Test {
protected:
    static bool Read(const wchar_t* name, std::wstring& value) {
        return platform::ReadLocalMachineString32(wintest::kLicenceManagerKey, name, value);
    }

    // GoogleTest builds a new fixture for each test, so each test has a scoped key of its own.
    wintest::ScopedLicenceManagerKey m_key;
};

TEST_F(RegistryWinTest, ReadsStringsOfThe32BitViewExpandingEnvironmentReferences) {
    // 1000 characters are far more than MAX_PATH (260), so a read through a buffer of path size
    // would not return the whole text.
    const std::wstring longText(1000, L'r');
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Plain", L"C:\\Apps");
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Expand", L"%SystemRoot%\\x",
                                     REG_EXPAND_SZ);
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Long", longText);
    // A blank, and characters whose low byte is zero.
    const std::wstring wide = L"C:\\Program Files\\Quellmark \u0100\u4E00";
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Wide", wide);
    // Windows itself supplies the expected text, since the system directory differs between
    // machines. The assertion that no percent sign is left keeps the test from comparing one
    // unexpanded text with another.
    wchar_t expanded[MAX_PATH] = {};
    ExpandEnvironmentStringsW(L"%SystemRoot%\\x", expanded, MAX_PATH);
    ASSERT_EQ(std::wstring(expanded).find(L'%'), std::wstring::npos);

    std::wstring value;
    EXPECT_TRUE(Read(L"Plain", value));
    EXPECT_EQ(value, L"C:\\Apps");
    EXPECT_TRUE(Read(L"Expand", value));
    EXPECT_EQ(value, expanded);
    EXPECT_TRUE(Read(L"Long", value));
    EXPECT_EQ(value, longText);
    EXPECT_TRUE(Read(L"Wide", value));
    EXPECT_EQ(value, wide);
}

TEST_F(RegistryWinTest, MissingKeyMissingValueOtherTypeAndOtherViewGiveFalse) {
    // The same variable goes through every failing read and is compared once at the end, so a read
    // that fails but still writes to its output is noticed.
    std::wstring value = L"unchanged";
    EXPECT_FALSE(Read(L"Root", value));  // no key
    wintest::SetLicenceManagerString(RegistryView::Bit64, L"Root", L"C:\\Only64");
    EXPECT_FALSE(Read(L"Root", value));  // the 64-bit view is not read
    const DWORD number = 7;
    // Besides giving a value of the wrong type, this puts the key into the 32-bit view. The next
    // read of "Root" thus meets a key without that value, where the first read met no key; the
    // order of these steps keeps the two cases apart.
    wintest::SetLicenceManagerValue(RegistryView::Bit32, L"Number", REG_DWORD, &number,
                                    sizeof(number));
    EXPECT_FALSE(Read(L"Root", value));  // key there, value missing
    EXPECT_FALSE(Read(L"Number", value));
    EXPECT_EQ(value, L"unchanged");
}

}  // namespace
