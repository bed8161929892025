// Where the log unit's records land and which tag they carry, decided at process start from the
// real registry of the Wine prefix: each case starts the probe program anew.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "LogWinTest.h"
#include "tests/support/LogRecord.h"
#include "tests/support/Utf16Bytes.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using wintest::RegistryView;

const char kMessage[] = "probe record";
const char kProbeTag[] = "LogLocationProbe.exe *32";  // a 32-bit program in a 64-bit prefix

using wintest::FromUtf8;
using wintest::ToUtf8;

// Every file named Legacy.log below directory.
void FindLogFiles(const std::wstring& directory, std::vector<std::wstring>& found) {
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((directory + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            FindLogFiles(directory + L"\\" + name, found);
        } else if (lstrcmpiW(name.c_str(), L"Legacy.log") == 0) {
            found.push_back(directory + L"\\" + name);
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

void SetData32(DWORD type, const std::vector<std::uint8_t>& bytes) {
    wintest::SetLicenceManagerValue(RegistryView::Bit32, L"Data", type, bytes.data(),
                                    static_cast<DWORD>(bytes.size()));
}

struct Directories {
    std::wstring data;  // a directory "Data" may name
    std::wstring temp;  // the probe's TMP
    std::wstring work;  // the probe's current directory
};

class LogLocationTest : public ::testing::Test {
protected:
    Directories Dirs() const { return {m_data.Path(), m_temp.Path(), m_work.Path()}; }

    // Starts program (the probe by default) in the work directory with TMP set to the temporary
    // one; returns the log file path it printed.
    std::wstring RunProbe(const std::wstring& program, const std::wstring& currentDirectory = {},
                          const std::wstring& tmp = {}) {
        wintest::ScopedCurrentDirectory inWork(currentDirectory.empty() ? m_work.Path()
                                                                        : currentDirectory);
        const auto result =
            wintest::RunProcess(L"\"" + program + L"\" \"" + FromUtf8(kMessage) + L"\"",
                                {{L"TMP", tmp.empty() ? m_temp.Path() : tmp}});
        EXPECT_EQ(result.exitCode, 0u);
        return FromUtf8(result.output);
    }
    std::wstring Probe() const { return wintest::BuildDirectory() + L"\\LogLocationProbe.exe"; }

    // The Legacy.log files in the three directories; each case expects exactly one or none.
    std::vector<std::wstring> LogFiles() const {
        std::vector<std::wstring> found;
        for (const auto& directory : {m_data.Path(), m_temp.Path(), m_work.Path()}) {
            FindLogFiles(directory, found);
        }
        return found;
    }

    // The file holds exactly the probe's record, with the given tag field or none.
    void ExpectProbeRecord(const std::wstring& file, const std::optional<std::string>& tag) {
        const auto lines = wintest::SplitCrLfLines(wintest::ReadFileBytes(file));
        ASSERT_EQ(lines.size(), 1u) << ToUtf8(file);
        const auto record = testsupport::ParseDetailedRecord(lines[0]);
        ASSERT_TRUE(record.has_value()) << lines[0];
        EXPECT_EQ(record->tag, tag) << lines[0];
        EXPECT_EQ(record->message, kMessage);
    }

    wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_data;
    wintest::TempDirectory m_temp;
    wintest::TempDirectory m_work;
    // Would the path be expanded, records would land here, among the directories searched.
    wintest::ScopedEnvironmentVariable m_logDirectoryVariable{L"QMLOGDIR", m_data.Path().c_str()};
};

struct LocationCase {
    const char* name;
    std::function<void(const Directories&)> arrange;
    std::function<std::wstring(const Directories&)> directoryText;  // before "\Legacy.log"
    std::function<std::wstring(const Directories&)> recordFile;     // empty: no record anywhere
};
void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

std::wstring InTemp(const Directories& d) { return d.temp + L"\\Legacy.log"; }
std::wstring InData(const Directories& d) { return d.data + L"\\Legacy.log"; }
std::wstring TempText(const Directories& d) { return d.temp + L"\\"; }
std::wstring DataText(const Directories& d) { return d.data; }
std::wstring Text260(const Directories& d) {
    return d.data + L"\\" + std::wstring(259 - d.data.size(), L'x');
}

class LogLocationCases : public LogLocationTest,
                         public ::testing::WithParamInterface<LocationCase> {};

TEST_P(LogLocationCases, RecordLandsWhereDataOrTheTemporaryDirectorySays) {
    const Directories d = Dirs();
    GetParam().arrange(d);
    EXPECT_EQ(RunProbe(Probe()), GetParam().directoryText(d) + L"\\Legacy.log");
    const std::wstring expected = GetParam().recordFile(d);
    const auto found = LogFiles();
    if (expected.empty()) {
        EXPECT_TRUE(found.empty()) << ToUtf8(found.empty() ? L"" : found[0]);
        return;
    }
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(lstrcmpiW(found[0].c_str(), expected.c_str()), 0) << ToUtf8(found[0]);
    ExpectProbeRecord(expected, std::string(kProbeTag));
}

INSTANTIATE_TEST_SUITE_P(
    Registry, LogLocationCases,
    ::testing::Values(
        LocationCase{"NoKey", [](const Directories&) {}, TempText, InTemp},
        LocationCase{"NoValue",
                     [](const Directories& d) {
                         wintest::SetLicenceManagerString(RegistryView::Bit32, L"Root", d.data);
                     },
                     TempText, InTemp},
        LocationCase{"EmptyValue",
                     [](const Directories&) {
                         wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", L"");
                     },
                     TempText, InTemp},
        LocationCase{"Directory",
                     [](const Directories& d) {
                         wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", d.data);
                     },
                     DataText, InData},
        LocationCase{
            "DirectoryWithABlankAndCharactersWithAZeroLowByte",  // U+0100, U+4E00
            [](const Directories& d) {
                CreateDirectoryW((d.data + L"\\Log Files \u0100\u4E00").c_str(), nullptr);
                wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data",
                                                 d.data + L"\\Log Files \u0100\u4E00");
            },
            [](const Directories& d) { return d.data + L"\\Log Files \u0100\u4E00"; },
            [](const Directories& d) { return d.data + L"\\Log Files \u0100\u4E00\\Legacy.log"; }},
        LocationCase{"TrailingBackslashKept",
                     [](const Directories& d) {
                         wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data",
                                                          d.data + L"\\");
                     },
                     [](const Directories& d) { return d.data + L"\\"; }, InData},
        LocationCase{
            "NoTerminatingZero",
            [](const Directories& d) { SetData32(REG_SZ, testsupport::Utf16Bytes(d.data, 0)); },
            DataText, InData},
        LocationCase{"OddByteCount",  // the last character's low byte alone
                     [](const Directories& d) {
                         wintest::SetLicenceManagerValue(
                             RegistryView::Bit32, L"Data", REG_SZ, d.data.c_str(),
                             static_cast<DWORD>(d.data.size() * sizeof(wchar_t) - 1));
                     },
                     DataText, InData},
        LocationCase{"Chars260Used",  // names no directory: formed all the same, write fails
                     [](const Directories& d) {
                         wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", Text260(d));
                     },
                     Text260, [](const Directories&) { return std::wstring(); }},
        LocationCase{"Chars261TreatedAsMissing",
                     [](const Directories& d) {
                         wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data",
                                                          Text260(d) + L"x");
                     },
                     TempText, InTemp},
        LocationCase{"DwordBytesReadAsText",  // 0x00420041: the units 'A' 'B'
                     [](const Directories& d) {
                         const DWORD value = 0x00420041;
                         wintest::SetLicenceManagerValue(RegistryView::Bit32, L"Data", REG_DWORD,
                                                         &value, sizeof(value));
                         CreateDirectoryW((d.work + L"\\AB").c_str(), nullptr);
                     },
                     [](const Directories&) { return std::wstring(L"AB"); },
                     [](const Directories& d) { return d.work + L"\\AB\\Legacy.log"; }},
        LocationCase{"ExpandableStringKeptUnexpanded",
                     [](const Directories& d) {
                         wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data",
                                                          L"%QMLOGDIR%", REG_EXPAND_SZ);
                         CreateDirectoryW((d.work + L"\\%QMLOGDIR%").c_str(), nullptr);
                     },
                     [](const Directories&) { return std::wstring(L"%QMLOGDIR%"); },
                     [](const Directories& d) { return d.work + L"\\%QMLOGDIR%\\Legacy.log"; }},
        LocationCase{"Only64BitViewNotSeen",
                     [](const Directories& d) {
                         wintest::SetLicenceManagerString(RegistryView::Bit64, L"Data", d.data);
                     },
                     TempText, InTemp}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(LogLocationTest, FailedTemporaryDirectoryQueryLeavesLoggingOff) {
    // Wine and Windows both refuse a TMP longer than a path may be.
    EXPECT_EQ(RunProbe(Probe(), {}, m_temp.Path() + L"\\" + std::wstring(300, L't')), L"");
    EXPECT_TRUE(LogFiles().empty());
}

TEST_F(LogLocationTest, TemporaryDirectoryOfUpTo260CharactersIsUsed) {
    // GetTempPathW's result must fit the 261 units with its terminator; the directory need not
    // exist for the path to be formed. Wine's GetTempPathW fails from 259 characters on.
    const size_t limit = wintest::UnderWine() ? 258 : 260;
    for (const size_t length : {258u, 259u, 260u, 261u}) {
        SCOPED_TRACE(length);
        std::wstring tmp = m_temp.Path() + L"\\";
        tmp += std::wstring(length - tmp.size() - 1, L't') + L"\\";
        ASSERT_EQ(tmp.size(), length);
        EXPECT_EQ(RunProbe(Probe(), {}, tmp), length <= limit ? tmp + L"\\Legacy.log" : L"");
    }
}

// --- The tag, from copies of the probe under other names --------------------------------------

class ProbeCopy {
public:
    ProbeCopy(const std::wstring& source, const std::wstring& target) : m_target(target) {
        EXPECT_TRUE(CopyFileW(source.c_str(), (L"\\\\?\\" + target).c_str(), FALSE))
            << GetLastError();
    }
    ~ProbeCopy() { DeleteFileW((L"\\\\?\\" + m_target).c_str()); }

private:
    std::wstring m_target;
};

TEST_F(LogLocationTest, TagOfExecutableNamesWithLatin1AndCyrillicLetters) {
    const struct {
        std::wstring name;
        std::optional<std::string> tag;
    } cases[] = {
        {L"LogProb\u00E9.exe", std::string("LogProb\xE9.exe *32")},
        {L"Program Files\\Log Probe.exe", std::string("Log Probe.exe *32")},
        {L"\u041B\u043E\u0433.exe", std::nullopt},
    };
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", m_data.Path());
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        CreateDirectoryW(m_work.File(L"Program Files").c_str(), nullptr);
        const std::wstring program = m_work.File(c.name);
        ProbeCopy copy(Probe(), program);
        RunProbe(program);
        ExpectProbeRecord(m_data.File(L"Legacy.log"), c.tag);
        DeleteFileW(m_data.File(L"Legacy.log").c_str());
    }
}

TEST_F(LogLocationTest, ExecutablePathLongerThan260CharactersGivesNoTag) {
    // A directory short enough to be the current one, a file name that takes the path past 260.
    const std::wstring directory = m_work.File(std::wstring(240 - m_work.Path().size(), L'd'));
    ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr));
    const std::wstring name = L"LogLocationProbe" + std::wstring(30, L'p') + L".exe";
    ASSERT_GT(directory.size() + 1 + name.size(), 260u);
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", m_data.Path());
    ProbeCopy copy(Probe(), directory + L"\\" + name);
    try {
        RunProbe(name, directory);
    } catch (const std::runtime_error& e) {
        // Wine's CreateProcessW resolves the program into a MAX_PATH buffer; Windows starts such
        // a program when long paths are enabled.
        GTEST_SKIP() << "this system cannot start a program at a path this long: " << e.what();
    }
    ExpectProbeRecord(m_data.File(L"Legacy.log"), std::nullopt);
}

}  // namespace
