// The log unit against the host fakes: record layout, the registry text rules, the log location
// and the process-name tag.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "log/QmLmCommonHelpers.h"
#include "log/QmLmLogInternals.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/LicenceManager.h"
#include "tests/support/Utf16Bytes.h"

namespace {

using testsupport::kLicenceManagerKey;
using testsupport::Utf16Bytes;
const char kTime[] = R"(\[\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}\] )";

void SetData(std::vector<std::uint8_t> bytes) {
    fake::Get().registry[kLicenceManagerKey][L"Data"] = {bytes};
}

std::vector<fake::Event> Appends() {
    std::vector<fake::Event> appends;
    for (const fake::Event& event : fake::Get().events) {
        if (event.channel == fake::Channel::Log) {
            appends.push_back(event);
        }
    }
    return appends;
}

class LogHostTest : public ::testing::Test {
protected:
    void SetUp() override { fake::Reset(); }
};

// --- The record writer -------------------------------------------------------------------------

TEST_F(LogHostTest, DetailedRecordHasProcessTagTimeMessageAndLineEnd) {
    LogInternals::WriteRecord(L"D:\\Logs\\Legacy.log", "Tool.exe *32", "hello", true);
    const auto appends = Appends();
    ASSERT_EQ(appends.size(), 1u);
    EXPECT_EQ(appends[0].path, L"D:\\Logs\\Legacy.log");
    EXPECT_TRUE(std::regex_match(appends[0].text, std::regex(R"(\[p:812,t:96\]\[Tool\.exe \*32\])" +
                                                             std::string(kTime) + "hello\r\n")))
        << appends[0].text;
}

TEST_F(LogHostTest, EmptyTagLeavesOutTheTagField) {
    LogInternals::WriteRecord(L"L.log", "", "hello", true);
    ASSERT_EQ(Appends().size(), 1u);
    EXPECT_TRUE(std::regex_match(
        Appends()[0].text, std::regex(R"(\[p:812,t:96\])" + std::string(kTime) + "hello\r\n")))
        << Appends()[0].text;
}

TEST_F(LogHostTest, TimeFieldIsTheLocalTimeOnA24HourClockPaddedWithZeros) {
    const struct {
        int year, month, day, hour, minute, second;
        const char* field;
    } cases[] = {
        {2024, 5, 17, 15, 4, 9, "[2024.05.17 15:04:09] "},
        {2026, 12, 31, 0, 0, 0, "[2026.12.31 00:00:00] "},
        {2027, 1, 1, 23, 59, 59, "[2027.01.01 23:59:59] "},
        {2030, 6, 1, 12, 30, 5, "[2030.06.01 12:30:05] "},
    };
    for (const auto& c : cases) {
        fake::Reset();
        std::tm local = {};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        fake::Get().localTime = local;
        LogInternals::WriteRecord(L"L.log", "", "m", true);
        ASSERT_EQ(Appends().size(), 1u);
        EXPECT_EQ(Appends()[0].text, "[p:812,t:96]" + std::string(c.field) + "m\r\n");
    }
}

TEST_F(LogHostTest, FailedLocalTimeConversionLeavesOutTheTimeFieldAndItsBlank) {
    fake::Get().refuseLocalTime = true;
    LogInternals::WriteRecord(L"L.log", "Tool.exe *32", "hello", true);
    LogInternals::WriteRecord(L"L.log", "", "bare", true);
    const auto appends = Appends();
    ASSERT_EQ(appends.size(), 2u);
    EXPECT_EQ(appends[0].text, "[p:812,t:96][Tool.exe *32]hello\r\n");
    EXPECT_EQ(appends[1].text, "[p:812,t:96]bare\r\n");
}

TEST_F(LogHostTest, IdentifiersAreUnsignedDecimalWithoutPadding) {
    fake::Get().processId = 4294967295u;
    fake::Get().threadId = 7;
    LogInternals::WriteRecord(L"L.log", "", "m", true);
    ASSERT_EQ(Appends().size(), 1u);
    EXPECT_EQ(Appends()[0].text.rfind("[p:4294967295,t:7][", 0), 0u) << Appends()[0].text;
}

TEST_F(LogHostTest, RecordThatIsNotDetailedIsMessageAndLineEndOnly) {
    LogInternals::WriteRecord(L"L.log", "Tool.exe", "a\nb", false);
    ASSERT_EQ(Appends().size(), 1u);
    EXPECT_EQ(Appends()[0].text, "a\r\nb\r\n");
}

TEST_F(LogHostTest, EmptyMessageOrEmptyPathWritesNothing) {
    LogInternals::WriteRecord(L"L.log", "Tool.exe", "", true);
    LogInternals::WriteRecord(L"L.log", "Tool.exe", "", false);
    LogInternals::WriteRecord(L"", "Tool.exe", "hello", true);
    EXPECT_TRUE(Appends().empty());
}

TEST_F(LogHostTest, FailedAppendReleasesTheLockAndTheNextRecordIsWritten) {
    fake::Get().refuseFileOpen = true;
    LogInternals::WriteRecord(L"L.log", "", "lost", false);
    fake::Get().refuseFileOpen = false;
    LogInternals::WriteRecord(L"L.log", "", "kept", false);
    ASSERT_EQ(Appends().size(), 1u);
    EXPECT_EQ(Appends()[0].text, "kept\r\n");
}

TEST_F(LogHostTest, ExceptionWhileWritingIsSwallowedAndTheLockReleased) {
    fake::Get().exhaustMemoryOnAppend = true;
    EXPECT_NO_THROW(CQmLmCommonHelpers::LogMessage("lost"));
    ASSERT_EQ(fake::Get().heldLocks, 0);
    EXPECT_NO_THROW(CQmLmCommonHelpers::LogException("lost"));
    ASSERT_EQ(fake::Get().heldLocks, 0);
    fake::Get().exhaustMemoryOnAppend = false;
    CQmLmCommonHelpers::LogMessage("kept", false);
    ASSERT_EQ(Appends().size(), 1u);
    EXPECT_EQ(Appends()[0].text, "kept\r\n");
}

// The module state was computed at start-up from the fakes' defaults: the temporary directory
// "C:\Temp\" (no "Data" value) and the image C:\Program Files\QMLicenseCmd.exe under WOW64.
TEST_F(LogHostTest, PublicOperationsWriteToTheStartUpPathWithTheStartUpTag) {
    CQmLmCommonHelpers::LogMessage("one");
    CQmLmCommonHelpers::LogMessage("two", false);
    CQmLmCommonHelpers::LogMessage("");
    CQmLmCommonHelpers::LogException("");
    CQmLmCommonHelpers::LogException("boom");
    const auto appends = Appends();
    ASSERT_EQ(appends.size(), 4u);
    for (const auto& append : appends) {
        EXPECT_EQ(append.path, L"C:\\Temp\\\\Legacy.log");
    }
    const std::string prefix = R"(\[p:812,t:96\]\[QMLicenseCmd\.exe \*32\])" + std::string(kTime);
    EXPECT_TRUE(std::regex_match(appends[0].text, std::regex(prefix + "one\r\n")))
        << appends[0].text;
    EXPECT_EQ(appends[1].text, "two\r\n");
    EXPECT_TRUE(std::regex_match(appends[2].text, std::regex(prefix + R"(\[Exception\])" + "\r\n")))
        << appends[2].text;
    EXPECT_TRUE(
        std::regex_match(appends[3].text, std::regex(prefix + R"(\[Exception\]boom)" + "\r\n")))
        << appends[3].text;
}

// --- Registry text -----------------------------------------------------------------------------

struct RegistryCase {
    const char* name;
    bool keyPresent;
    bool valuePresent;
    std::vector<std::uint8_t> data;
    std::wstring expected;
};
void PrintTo(const RegistryCase& c, std::ostream* os) { *os << c.name; }

class RegistryTextTest : public ::testing::TestWithParam<RegistryCase> {
protected:
    void SetUp() override { fake::Reset(); }
};

TEST_P(RegistryTextTest, ReadsTheValueTextAndClosesTheKey) {
    const RegistryCase& c = GetParam();
    if (c.keyPresent) {
        fake::Get().registry[kLicenceManagerKey][L"Other"] = {Utf16Bytes(L"x")};
    }
    if (c.valuePresent) {
        SetData(c.data);
    }
    EXPECT_EQ(CQmLmCommonHelpers::ReadLicensingSubKeyFromRegistry(L"Data"), c.expected);
    EXPECT_EQ(fake::Get().openKeys, 0);
    EXPECT_EQ(fake::Get().lastAccess, 0x20019u);  // KEY_READ, the process's own view
}

const std::wstring k260(260, L'd');
const std::wstring k261(261, L'd');

INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryTextTest,
    ::testing::Values(
        RegistryCase{"NoKey", false, false, {}, L""}, RegistryCase{"NoValue", true, false, {}, L""},
        RegistryCase{"NoData", true, true, {}, L""},
        RegistryCase{"EmptyText", true, true, Utf16Bytes(L""), L""},
        RegistryCase{"Terminated", true, true, Utf16Bytes(L"D:\\Logs"), L"D:\\Logs"},
        RegistryCase{"NotTerminated", true, true, Utf16Bytes(L"D:\\Logs", 0), L"D:\\Logs"},
        RegistryCase{"OddByteCount", true, true, {'D', 0, ':', 0, 'x'}, L"D:x"},
        RegistryCase{"StopsAtFirstZeroUnit", true, true, {'a', 0, 0, 0, 'b', 0, 0, 0}, L"a"},
        RegistryCase{"HighByteKept", true, true, {0x16, 0x04, 0, 0}, std::wstring(1, 0x0416)},
        RegistryCase{"DwordBytes", true, true, {'A', 0, 'B', 0}, L"AB"},
        RegistryCase{"Chars260Terminated", true, true, Utf16Bytes(k260), k260},
        RegistryCase{"Chars260NotTerminated", true, true, Utf16Bytes(k260, 0), k260},
        RegistryCase{"Chars261NotTerminated", true, true, Utf16Bytes(k261, 0), L""},
        RegistryCase{"Chars261Terminated", true, true, Utf16Bytes(k261), L""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LogHostTest, ThirtyTwoBitViewAddsKeyWow64_32KeyToKeyRead) {
    fake::Get().registry[kLicenceManagerKey][L"Data"] = {Utf16Bytes(L"x")};
    wchar_t buffer[8] = {};
    EXPECT_TRUE(
        LogInternals::ReadFromLocalMachineRegistry(kLicenceManagerKey, L"Data", buffer, 8, true));
    EXPECT_EQ(fake::Get().lastAccess, 0x20219u);
    EXPECT_EQ(fake::Get().openKeys, 0);
}

TEST_F(LogHostTest, TextAndTerminatorMustFitTheCallersBuffer) {
    fake::Get().registry[kLicenceManagerKey][L"Data"] = {Utf16Bytes(L"abc", 0)};
    wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
    EXPECT_FALSE(
        LogInternals::ReadFromLocalMachineRegistry(kLicenceManagerKey, L"Data", buffer, 3, false));
    EXPECT_TRUE(
        LogInternals::ReadFromLocalMachineRegistry(kLicenceManagerKey, L"Data", buffer, 4, false));
    EXPECT_EQ(std::wstring(buffer), L"abc");
    EXPECT_EQ(fake::Get().openKeys, 0);
}

// --- Log file path -----------------------------------------------------------------------------

TEST_F(LogHostTest, DataDirectoryIsUsedAsStoredWithLegacyLogAppended) {
    const struct {
        std::wstring data;
        std::wstring expected;
    } cases[] = {
        {L"D:\\Logs", L"D:\\Logs\\Legacy.log"},
        {L"D:\\Logs\\", L"D:\\Logs\\\\Legacy.log"},
        {L" relative ", L" relative \\Legacy.log"},
        {k260, k260 + L"\\Legacy.log"},
    };
    for (const auto& c : cases) {
        SetData(Utf16Bytes(c.data));
        EXPECT_EQ(LogInternals::GetLogFilePath(), c.expected);
    }
}

TEST_F(LogHostTest, ExpandableDataKeepsItsReferencesUnexpanded) {
    fake::Get().registry[kLicenceManagerKey][L"Data"] =
        fake::StringValue(L"%TEMP%\\Logs", platform::kRegExpandSz);
    fake::Get().environment[L"TEMP"] = L"C:\\Expanded";
    EXPECT_EQ(LogInternals::GetLogFilePath(), L"%TEMP%\\Logs\\Legacy.log");
}

TEST_F(LogHostTest, NoUsableDataFallsBackToTheTemporaryDirectory) {
    const std::vector<std::vector<std::uint8_t>> unusable = {{}, Utf16Bytes(L""), Utf16Bytes(k261)};
    EXPECT_EQ(LogInternals::GetLogFilePath(), L"C:\\Temp\\\\Legacy.log");  // no key at all
    for (const auto& data : unusable) {
        SetData(data);
        EXPECT_EQ(LogInternals::GetLogFilePath(), L"C:\\Temp\\\\Legacy.log");
    }
    EXPECT_EQ(fake::Get().openKeys, 0);
}

TEST_F(LogHostTest, FailedTemporaryDirectoryQueryGivesEmptyPathAndNoRecord) {
    fake::Get().tempPath.reset();
    const std::wstring path = LogInternals::GetLogFilePath();
    EXPECT_EQ(path, L"");
    LogInternals::WriteRecord(path, "Tool.exe", "hello", true);
    EXPECT_TRUE(Appends().empty());
}

TEST_F(LogHostTest, TemporaryDirectoryTooLongForTheBufferGivesEmptyPath) {
    fake::Get().tempPath = std::wstring(259, L't') + L"\\";  // 260 units: fits with its zero
    EXPECT_EQ(LogInternals::GetLogFilePath(), *fake::Get().tempPath + L"\\Legacy.log");
    fake::Get().tempPath = std::wstring(260, L't') + L"\\";  // 261 units: does not fit
    EXPECT_EQ(LogInternals::GetLogFilePath(), L"");
}

// --- Process-name tag --------------------------------------------------------------------------

TEST_F(LogHostTest, TagIsTheFileNameMarkedUnderWow64) {
    const struct {
        std::optional<std::wstring> imagePath;
        std::optional<bool> wow64;
        std::string expected;
    } cases[] = {
        {L"C:\\Program Files\\Tool.exe", true, "Tool.exe *32"},
        {L"C:\\Program Files\\Tool.exe", false, "Tool.exe"},
        {L"C:\\Program Files\\Tool.exe", std::nullopt, "Tool.exe"},  // WOW64 query failed
        {L"C:\\a\\b/Tool.exe", false, "Tool.exe"},
        {L"C:/a/b\\Tool.exe", false, "Tool.exe"},
        {L"Tool.exe", false, "Tool.exe"},
        {std::nullopt, true, ""},                                           // image query failed
        {L"C:\\" + std::wstring(257, L'n'), false, std::string(257, 'n')},  // 260 units
        {L"C:\\" + std::wstring(258, L'n'), false, ""},                     // 261 units
        {L"C:\\" + std::wstring(256, L'n'), true, std::string(256, 'n') + " *32"},  // 260 bytes
        {L"C:\\" + std::wstring(257, L'n'), true, ""},                              // 261 bytes
        {L"C:\\Prob\u00E9\u00FF.exe", true, "Prob\xE9\xFF.exe *32"},
        {L"C:\\\u0416.exe", true, ""},
        {L"C:\\\u0100.exe", false, ""},
    };
    for (const auto& c : cases) {
        fake::Get().imagePath = c.imagePath;
        fake::Get().wow64 = c.wow64;
        EXPECT_EQ(LogInternals::GetCurrentProcessName(), c.expected)
            << fake::ToUtf8(c.imagePath.value_or(L"<query fails>"));
    }
}

}  // namespace
