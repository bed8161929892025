// QMLicenseCmd.exe end to end: started through QMDebugView.exe with an exact command line, with
// the licence manager's key, a fresh log directory and a licensing journal set up per test.
// Checked: the debug lines in order, the log records, the journal, the exit code and, without
// arguments, whether the stand-in application started.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ClosingTexts.h"
#include "tests/support/LicenceManager.h"
#include "tests/support/LogRecord.h"
#include "tests/support/MaskingCases.h"
#include "tests/support/NearMissSerialCases.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using Lines = std::vector<std::string>;
using wintest::RegistryView;

using testsupport::kAllCommandsCompleted;
using testsupport::kCommandLineHadErrors;
using testsupport::kExceptionOccurred;
using testsupport::kRootUnreadable;

using wintest::Narrow;
using wintest::ToUtf8;

// What the debug-output channel carries for wide text: OutputDebugStringW passes it on in the
// ANSI code page.
std::string AsDebugOutput(const std::wstring& text) { return Narrow(text, CP_ACP, 0); }
// What the program logs for wide text: narrowed in the ANSI code page without best fit.
std::string AsLogged(const std::wstring& text) {
    // CP_THREAD_ACP is the code page of the thread's locale, where the debug output above uses
    // CP_ACP. With WC_NO_BEST_FIT_CHARS a character the code page lacks becomes the default
    // character, not a look-alike letter, so the two helpers can give different bytes for the same
    // text.
    return Narrow(text, CP_THREAD_ACP, WC_NO_BEST_FIT_CHARS);
}

// The name is taken from the test's own thread and compared with the CreateClient line the program
// causes, so both processes have to run under the same locale. If the lookup fails, the zeroed
// buffer gives an empty name.
std::string CurrentCultureName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    LCIDToLocaleName(GetThreadLocale(), name, LOCALE_NAME_MAX_LENGTH, 0);
    return ToUtf8(name);
}

// The size is tested first because size() - 2 would wrap round for a shorter text, and compare
// throws when its start lies beyond the end.
bool EndsWithCrLf(const std::string& text) {
    return text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0;
}

// What one call of RunProgram saw. The records and the journal are read from whole files that
// nothing here empties between runs, so a second run in the same test would find the first one's
// lines as well.
struct Outcome {
    DWORD exitCode = 0;
    Lines debug;    // the debug lines, each without its CR LF
    Lines records;  // the messages of the log records, prefix checked and removed
    Lines journal;  // the licensing library's calls
};

// GoogleTest builds a new fixture for each test, so key, directories and journal are not shared
// between tests. The fixture leaves "Root" unset and installs no application; a test that wants
// either does it before RunProgram.
class ProgramTest : public ::testing::Test {
protected:
    // "Data" is written here and "Root" is not: the case KeyWithoutRoot needs a key that exists
    // and lacks that one value. An assertion that fails in SetUp keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(CreateDirectoryW(m_logs.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW(m_app.c_str(), nullptr));
        SetData(m_logs);
    }
    static void SetData(const std::wstring& value) {
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", value);
    }
    // The type matters for text holding %NAME%: as REG_EXPAND_SZ it is marked for expansion by
    // whoever reads it, as REG_SZ it is plain text.
    static void SetRoot(const std::wstring& value, DWORD type = REG_SZ) {
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Root", value, type);
    }
    void InstallApplication() { InstallApplication(m_app); }
    static void InstallApplication(const std::wstring& directory) {
        const std::wstring built =
            wintest::BuildDirectory() + L"\\licence-manager\\QMLicenseManager.exe";
        // The assertion returns from this helper alone; the calling test carries on with the
        // failure noted. FALSE lets a second copy replace one that is already there.
        ASSERT_TRUE(
            CopyFileW(built.c_str(), (directory + L"\\QMLicenseManager.exe").c_str(), FALSE));
    }

    // Runs the program with text after its name exactly as given (the runtime start-up skips the
    // blanks that separate it from the name).
    Outcome RunProgram(const std::wstring& text, wintest::Environment environment = {}) {
        const std::wstring build = wintest::BuildDirectory();
        // The journal, TMP and TEMP go in after the caller's own variables. The parameter is taken
        // by value, so the caller's list stays as it was.
        environment.emplace_back(L"QM_LICENSING_JOURNAL", m_journal);
        // Without "Data" the log falls back to the temporary directory: keep that one ours too.
        environment.emplace_back(L"TMP", m_temp.Path());
        environment.emplace_back(L"TEMP", m_temp.Path());
        // Both program names are quoted, the text is not: it follows after exactly one blank.
        // RunProgram(L"/s ") therefore ends the command line in "/s" and a blank, and
        // RunProgram(L"") ends it in the blank after the closing quote.
        const wintest::ProcessResult result = wintest::RunProcess(
            L"\"" + build + L"\\QMDebugView.exe\" \"" + build + L"\\QMLicenseCmd.exe\" " + text,
            environment);
        Outcome run;
        run.exitCode = result.exitCode;
        // No output at all is valid, as for a run that just opens the application. Otherwise a
        // last line without CR LF would mean that the output was cut off or written without its
        // line end.
        EXPECT_TRUE(result.output.empty() || EndsWithCrLf(result.output))
            << "every debug line ends with CR LF";
        run.debug = wintest::SplitCrLfLines(result.output);
        run.records = RecordMessages(wintest::ReadFileBytes(m_logFile));
        const std::string journal = wintest::ReadFileBytes(m_journal);
        // The journal ends its lines with LF alone, unlike the log and the debug output, which is
        // why it has a splitter of its own.
        EXPECT_TRUE(journal.empty() || journal.back() == '\n') << "journal ends without a line end";
        run.journal = wintest::SplitLfLines(journal);
        return run;
    }

    // Every record is detailed, tagged with the 32-bit program's name, from one process and thread.
    static Lines RecordMessages(const std::string& log) {
        // The first record that parses sets the process and thread that the later ones must share.
        // Failures here are non-fatal because GoogleTest's ASSERT macros cannot be used in a
        // function that returns a value, and so the remaining messages still reach the caller.
        Lines messages;
        std::optional<testsupport::LogRecord> first;
        for (const std::string& line : wintest::SplitCrLfLines(log)) {
            const std::optional<testsupport::LogRecord> record =
                testsupport::ParseDetailedRecord(line);
            // The empty record is tested first, since the tag may be read only from one that
            // parsed. A line that fails is reported and left out of the messages, so the test's
            // own comparison will usually differ too.
            if (!record || record->tag != std::string("QMLicenseCmd.exe *32")) {
                ADD_FAILURE() << "record without its prefix: " << line;
                continue;
            }
            if (!first) {
                first = record;
            }
            EXPECT_EQ(record->processId, first->processId) << line;
            EXPECT_EQ(record->threadId, first->threadId) << line;
            messages.push_back(record->message);
        }
        return messages;
    }

    bool ApplicationStarted(std::string* commandLine) const {
        return ApplicationStarted(commandLine, m_app);
    }
    // Looks for the log every 50 ms until kStuckMs of sleeping has gone by. Returns true once the
    // text ends in CR LF, so a line caught half written is read again on the next turn. On false,
    // commandLine is left as the caller passed it.
    static bool ApplicationStarted(std::string* commandLine, const std::wstring& directory) {
        // ShellExecute returns before the application has written its line.
        const std::wstring started = directory + L"\\started.log";
        for (DWORD waited = 0; waited < wintest::kStuckMs; waited += 50) {
            const std::string line = wintest::ReadFileBytes(started);
            if (EndsWithCrLf(line)) {
                *commandLine = line.substr(0, line.size() - 2);
                return true;
            }
            Sleep(50);
        }
        return false;
    }

    // The order of these members counts: they are initialised from top to bottom, and the paths
    // below call m_temp.File, so m_temp has to stand above them. Destruction goes the other way,
    // the directory before the key.
    wintest::ScopedLicenceManagerKey m_key;
    wintest::TempDirectory m_temp;
    const std::wstring m_logs = m_temp.File(L"logs");
    const std::wstring m_logFile = m_logs + L"\\Legacy.log";
    const std::wstring m_app = m_temp.File(L"app");
    const std::wstring m_journal = m_temp.File(L"journal.txt");
};

// --- Without arguments ----------------------------------------------------------------------

TEST_F(ProgramTest, WithoutArgumentsOpensTheApplicationNamedByRoot) {
    InstallApplication();
    SetRoot(m_app);
    const Outcome run = RunProgram(L"");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.debug, Lines{});
    // An empty list is also what a log that was never created gives, so this asks for no record,
    // not for a file.
    EXPECT_EQ(run.records, Lines{}) << "the arguments record belongs to the argument branch";
    EXPECT_EQ(run.journal, Lines{});
    std::string commandLine;
    ASSERT_TRUE(ApplicationStarted(&commandLine));
    // Searched for, not compared as a whole, so that quotes or arguments around the path do not
    // matter.
    EXPECT_NE(commandLine.find(ToUtf8(m_app + L"\\QMLicenseManager.exe")), std::string::npos)
        << commandLine;
}

TEST_F(ProgramTest, RootWithABlankAndCharactersWithAZeroLowByteIsUsedWhole) {
    // In UTF-16 little endian U+0100 is stored as the bytes 00 01 and U+4E00 as 00 4E. Code that
    // took a single zero byte for the end of the value would cut the path at the first of them;
    // the blank would cut it if the path were split into words.
    const std::wstring root = m_temp.File(L"Program Files \u0100\u4E00");
    ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
    InstallApplication(root);
    SetRoot(root);
    const Outcome run = RunProgram(L"");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.debug, Lines{});
    std::string commandLine;
    ASSERT_TRUE(ApplicationStarted(&commandLine, root));
    EXPECT_NE(commandLine.find(ToUtf8(root + L"\\QMLicenseManager.exe")), std::string::npos)
        << commandLine;
}

TEST_F(ProgramTest, RootEndingInABackslashGetsNoSecondOne) {
    InstallApplication();
    SetRoot(m_app + L"\\");
    const Outcome run = RunProgram(L"");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.debug, Lines{});
    std::string commandLine;
    ASSERT_TRUE(ApplicationStarted(&commandLine));
    EXPECT_NE(commandLine.find(ToUtf8(m_app + L"\\QMLicenseManager.exe")), std::string::npos);
    EXPECT_EQ(commandLine.find("\\\\QMLicenseManager.exe"), std::string::npos) << commandLine;
}

TEST_F(ProgramTest, ExpandableRootHasItsEnvironmentReferencesExpanded) {
    // The shell expands references too, so only the join tells who expanded: expanded first, the
    // directory ends in a backslash and gets no second one; left to the shell, it would.
    InstallApplication();
    SetRoot(L"%QM_E2E_APP%", REG_EXPAND_SZ);
    // The variable brings the trailing backslash, not the registry value: "%QM_E2E_APP%" itself
    // ends in a percent sign, so a join made before expansion would see no backslash and add one.
    const Outcome run = RunProgram(L"", {{L"QM_E2E_APP", m_app + L"\\"}});
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.debug, Lines{});
    std::string commandLine;
    ASSERT_TRUE(ApplicationStarted(&commandLine));
    EXPECT_NE(commandLine.find(ToUtf8(m_app + L"\\QMLicenseManager.exe")), std::string::npos)
        << commandLine;
    EXPECT_EQ(commandLine.find("\\\\QMLicenseManager.exe"), std::string::npos) << commandLine;
}

// An App Paths entry for the application, in one hive and view, removed before and after.
class ScopedAppPathsEntry {
public:
    // Writes the key's default value, which is where the shell looks for the program's full path.
    // EXPECT is used because ASSERT cannot return from a constructor.
    ScopedAppPathsEntry(HKEY hive, REGSAM view, const std::wstring& path)
        : m_hive(hive), m_view(view) {
        // An entry left by a run that was ended before its destructor would otherwise still be
        // there.
        Remove();
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(hive, kKey, 0, nullptr, 0, KEY_SET_VALUE | view, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // The size counts bytes and includes the closing zero: a path of 10 characters is stored
        // as (10 + 1) * 2 = 22 bytes.
        EXPECT_EQ(
            RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
        RegCloseKey(key);
    }
    ~ScopedAppPathsEntry() { Remove(); }
    // A copy would delete the entry when it goes, while the other object still counts on it.
    ScopedAppPathsEntry(const ScopedAppPathsEntry&) = delete;
    ScopedAppPathsEntry& operator=(const ScopedAppPathsEntry&) = delete;

private:
    static constexpr wchar_t kKey[] =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\QMLicenseManager.exe";
    // The result is ignored on purpose of both callers: before the entry is made, the key is
    // normally absent, and that is no failure.
    void Remove() const { RegDeleteKeyExW(m_hive, kKey, m_view, 0); }

    const HKEY m_hive;
    const REGSAM m_view;
};

enum class FoundThrough { Path, MachineAppPaths, UserAppPaths };

struct EmptyRootCase {
    const char* name;
    FoundThrough through;
};

void PrintTo(const EmptyRootCase& value, std::ostream* out) { *out << value.name; }

// ProgramTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base. The other parameterised
// fixtures below do the same.
class EmptyRootTest : public ProgramTest, public ::testing::WithParamInterface<EmptyRootCase> {};

// The shell's own search would begin in the current directory, which the program inherits from
// whoever starts it. PATH always leads with "." here, the current directory in disguise.
TEST_P(EmptyRootTest, StartsTheApplicationFoundElsewhereNeverTheOneInTheCurrentDirectory) {
    // Both directories get a working copy, so starting the wrong one would succeed and show up as
    // a started.log in the planted directory.
    const std::wstring planted = m_temp.File(L"current");
    const std::wstring found = m_temp.File(L"found");
    for (const std::wstring& directory : {planted, found}) {
        ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr));
        InstallApplication(directory);
    }
    const std::wstring application = found + L"\\QMLicenseManager.exe";
    SetRoot(L"");
    // Stays empty for the Path case. It is declared at the level of the test so that the entry
    // outlives both the run and the wait for the application, and emplace builds it in place
    // because it cannot be copied.
    std::optional<ScopedAppPathsEntry> entry;
    if (GetParam().through == FoundThrough::MachineAppPaths) {
        entry.emplace(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, application);
    } else if (GetParam().through == FoundThrough::UserAppPaths) {
        entry.emplace(HKEY_CURRENT_USER, 0, application);
    }
    // For Path the value is ".;" and then the found directory, so a search that honoured "." would
    // meet the planted copy first. The App Paths cases get "." alone, which leaves the registry
    // entry as the one way to the right copy.
    const std::wstring path = GetParam().through == FoundThrough::Path ? L".;" + found : L".";
    // The lambda bounds the change of current directory: the program inherits the planted
    // directory at its start, and the test is back in its own before it waits and before the
    // temporary directory is removed. Windows does not delete a directory that is some process's
    // current one.
    const Outcome run = [&] {
        wintest::ScopedCurrentDirectory inPlanted(planted);
        return RunProgram(L"", {{L"PATH", path}});
    }();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.debug, Lines{});
    EXPECT_EQ(run.records, Lines{});
    std::string commandLine;
    EXPECT_TRUE(ApplicationStarted(&commandLine, found));
    EXPECT_NE(commandLine.find(ToUtf8(application)), std::string::npos) << commandLine;
    // The run starts one application at most: once the one found has started, the planted one
    // is not going to.
    EXPECT_FALSE(wintest::FileExists(planted + L"\\started.log")) << "the planted one started";
}

INSTANTIATE_TEST_SUITE_P(
    Places, EmptyRootTest,
    ::testing::Values(EmptyRootCase{"AbsolutePathEntry", FoundThrough::Path},
                      EmptyRootCase{"MachineAppPathsIn32BitView", FoundThrough::MachineAppPaths},
                      EmptyRootCase{"UserAppPaths", FoundThrough::UserAppPaths}),
    [](const ::testing::TestParamInfo<EmptyRootCase>& testCase) { return testCase.param.name; });

TEST_F(ProgramTest, RootWithoutTheApplicationIsNotReported) {
    // The directory exists but nothing has been installed in it. Exit code 0 with no line and no
    // record is the expected result, in contrast to a "Root" that cannot be read, which gives 1.
    SetRoot(m_app);
    const Outcome run = RunProgram(L"");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.debug, Lines{});
    EXPECT_EQ(run.records, Lines{});
}

// A relative "Root" would start the program of that name below the current directory, which
// whoever starts the run chooses: it starts nothing, as a Root without the application.
TEST_F(ProgramTest, RelativeRootStartsNothingBelowTheCurrentDirectory) {
    const std::wstring bin = m_temp.File(L"bin");
    ASSERT_TRUE(CreateDirectoryW(bin.c_str(), nullptr));
    InstallApplication(bin);
    InstallApplication(m_temp.Path());
    // With the temporary directory as the current one, "bin" would lead to the copy in bin and "."
    // to the copy beside it, so each value has a real program it could wrongly start.
    for (const wchar_t* root : {L"bin", L"."}) {
        SetRoot(root);
        const Outcome run = [&] {
            wintest::ScopedCurrentDirectory inTemp(m_temp.Path());
            return RunProgram(L"");
        }();
        EXPECT_EQ(run.exitCode, 0u) << ToUtf8(root);
        EXPECT_EQ(run.debug, Lines{}) << ToUtf8(root);
        EXPECT_EQ(run.records, Lines{}) << ToUtf8(root);
    }
    // A run with an absolute Root starts its application after the runs above have ended: once
    // it has written its line, an application that one of them started has had the head start
    // of a whole run to write its own. (A late one can only make this miss a fault, never fail.)
    InstallApplication();
    SetRoot(m_app);
    RunProgram(L"");
    std::string commandLine;
    ASSERT_TRUE(ApplicationStarted(&commandLine));
    EXPECT_FALSE(wintest::FileExists(bin + L"\\started.log")) << "bin's copy started";
    EXPECT_FALSE(wintest::FileExists(m_temp.File(L"started.log"))) << "the current one started";
}

TEST_F(ProgramTest, OnlyBlanksAndTabsAfterTheNameTakeTheNoArgumentBranch) {
    InstallApplication();
    SetRoot(m_app);
    for (const wchar_t* text : {L"   ", L" \t  "}) {
        // The log of the pass before would satisfy ApplicationStarted at once, whether or not this
        // run started anything.
        DeleteFileW((m_app + L"\\started.log").c_str());
        const Outcome run = RunProgram(text);
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.debug, Lines{});
        EXPECT_EQ(run.records, Lines{});
        std::string commandLine;
        EXPECT_TRUE(ApplicationStarted(&commandLine));
    }
}

// setUp is a plain function pointer, so the lambdas in the table must not capture anything. What
// they need from the fixture, the log directory, is handed to them as an argument.
struct UnreadableRoot {
    const char* name;
    void (*setUp)(const std::wstring& logs);
};

class RootFailureTest : public ProgramTest, public ::testing::WithParamInterface<UnreadableRoot> {};

TEST_P(RootFailureTest, IsOneExceptionLineAndRecordAndStartsNothing) {
    InstallApplication();
    GetParam().setUp(m_logs);
    const Outcome run = RunProgram(L"");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.debug, Lines{kExceptionOccurred + kRootUnreadable});
    EXPECT_EQ(run.records, Lines{std::string("[Exception]") + kRootUnreadable});
    EXPECT_FALSE(wintest::FileExists(m_app + L"\\started.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Registry, RootFailureTest,
    ::testing::Values(UnreadableRoot{"KeyWithoutRoot", [](const std::wstring&) {}},
                      UnreadableRoot{"RootOnlyInThe64BitView",
                                     [](const std::wstring& logs) {
                                         // A directory without the application is enough here: if
                                         // the 64-bit value were used, the run would end with 0
                                         // and no report, as in
                                         // RootWithoutTheApplicationIsNotReported, and the
                                         // expected 1 would not come.
                                         wintest::SetLicenceManagerString(RegistryView::Bit64,
                                                                          L"Root", logs);
                                     }},
                      UnreadableRoot{"RootOfANumericType",
                                     [](const std::wstring&) {
                                         const DWORD number = 7;
                                         wintest::SetLicenceManagerValue(RegistryView::Bit32,
                                                                         L"Root", REG_DWORD,
                                                                         &number, sizeof(number));
                                     }}),
    [](const ::testing::TestParamInfo<UnreadableRoot>& testCase) { return testCase.param.name; });

TEST_F(ProgramTest, MissingKeyIsReportedAndLoggedInTheTemporaryDirectory) {
    // This takes "Data" away along with "Root". The log then falls back to the directory that
    // RunProgram sets as TMP and TEMP, so the record is read from there and not from run.records,
    // which come from the usual log.
    wintest::DeleteLicenceManagerKey(RegistryView::Bit32);
    const Outcome run = RunProgram(L"");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.debug, Lines{kExceptionOccurred + kRootUnreadable});
    EXPECT_EQ(RecordMessages(wintest::ReadFileBytes(m_temp.File(L"Legacy.log"))),
              Lines{std::string("[Exception]") + kRootUnreadable});
}

TEST_F(ProgramTest, RootHoldingAVerticalBarIsReportedAsAnIllegalPath) {
    InstallApplication();
    SetRoot(m_app + L"|x");
    const Outcome run = RunProgram(L"");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.debug, Lines{kExceptionOccurred + "Illegal characters in path."});
    EXPECT_EQ(run.records, Lines{"[Exception]Illegal characters in path."});
    EXPECT_FALSE(wintest::FileExists(m_app + L"\\started.log"));
}

struct RootLength {
    const char* name;
    size_t length;  // of the joined path, or of "Root" itself where ofJoinedPath is false
    bool ofJoinedPath;
    DWORD type;
};

void PrintTo(const RootLength& value, std::ostream* out) { *out << value.name; }

class RootLengthTest : public ProgramTest, public ::testing::WithParamInterface<RootLength> {};

TEST_P(RootLengthTest, JoinedPathOfMoreThan259CharactersIsRefusedAndStartsNothing) {
    // The application's own directory, lengthened by "\x\.." and "\." steps that lead back to it.
    const RootLength& c = GetParam();
    // The 20 is the length of QMLicenseManager.exe and the 1 its backslash. A joined path of 259
    // thus needs a root of 238 characters, one of 260 a root of 239.
    const size_t length = c.ofJoinedPath ? c.length - 1 - 20 : c.length;  // "\QMLicenseManager.exe"
    // "\x\.." adds 5 characters and "\." adds 2, so one step of the first kind evens out an odd
    // gap. With an m_app of 100 characters, 238 leaves 138, filled by 69 short steps; 239 leaves
    // 139, filled by the long step and 67 short ones. Directory x need not exist, as Windows
    // resolves ".." in the text of the path.
    std::wstring root = m_app + ((length - m_app.size()) % 2 == 1 ? L"\\x\\.." : L"");
    while (root.size() < length) {
        root += L"\\.";
    }
    // Also catches a temporary directory too long for the case: the subtraction above then wraps
    // round, the loop adds nothing and the sizes differ.
    ASSERT_EQ(root.size(), length);
    InstallApplication();
    // In the expanding cases the registry holds a short reference and the length appears once it
    // is expanded, so they show that the limit applies to the result. The variable is passed in
    // the other cases too, where nothing refers to it.
    if (c.type == REG_EXPAND_SZ) {
        SetRoot(L"%QM_E2E_ROOT%", REG_EXPAND_SZ);
    } else {
        SetRoot(root);
    }
    const Outcome run = RunProgram(L"", {{L"QM_E2E_ROOT", root}});
    std::string commandLine;
    // 259 is the last length that works, and 260 the first that is refused. The cases that set the
    // length of "Root" itself are beyond the limit before anything is joined to it.
    if (c.ofJoinedPath && c.length <= 259) {
        EXPECT_EQ(run.exitCode, 0u);
        EXPECT_EQ(run.debug, Lines{});
        EXPECT_TRUE(ApplicationStarted(&commandLine));
        return;
    }
    const std::string tooLong = "The path is too long: a path may hold at most 259 characters.";
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.debug, Lines{kExceptionOccurred + tooLong});
    EXPECT_EQ(run.records, Lines{"[Exception]" + tooLong});
    EXPECT_FALSE(wintest::FileExists(m_app + L"\\started.log"));
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, RootLengthTest,
    ::testing::Values(RootLength{"Joined259", 259, true, REG_SZ},
                      RootLength{"Joined260", 260, true, REG_SZ},
                      RootLength{"Root1000", 1000, false, REG_SZ},
                      RootLength{"Root3000", 3000, false, REG_SZ},
                      RootLength{"ExpandedJoined259", 259, true, REG_EXPAND_SZ},
                      RootLength{"ExpandedJoined260", 260, true, REG_EXPAND_SZ},
                      RootLength{"ExpandedRoot1000", 1000, false, REG_EXPAND_SZ},
                      RootLength{"ExpandedRoot3000", 3000, false, REG_EXPAND_SZ}),
    [](const ::testing::TestParamInfo<RootLength>& testCase) { return testCase.param.name; });

// --- With arguments -------------------------------------------------------------------------

TEST_F(ProgramTest, CleanParseActivatesAndClosesWithSuccess) {
    const Outcome run = RunProgram(L"/family Pro /serialnumber 1234-5678 /s");
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.debug, (Lines{"Activating a family.", kAllCommandsCompleted}));
    EXPECT_EQ(run.records, Lines{"Arguments passed: /family Pro /serialnumber ******** /s."});
    // The journal has the serial number in full because it shows what the library was given;
    // hiding applies to the log and the debug output. The order is part of the check: client,
    // update, then activation.
    EXPECT_EQ(run.journal,
              (Lines{"CreateClient(\"" + CurrentCultureName() + "\")", "UpdateSerialNumbers()",
                     "ActivateFamilySilently(\"Pro\", \"1234-5678\", \"\", \"\", \"\", 0)"}));
}

TEST_F(ProgramTest, ServersAndAReboot) {
    const Outcome run = RunProgram(L"/addservers lic1, bad/name /reboot true");
    EXPECT_EQ(run.exitCode, 0u);
    // A refused server name is announced but does not count as an error of the command line, so
    // the closing line is still the one for success. Both names reach the library, and before the
    // client is created.
    EXPECT_EQ(run.debug, (Lines{"Adding server: lic1", "Invalid server name: bad/name",
                                kAllCommandsCompleted}));
    EXPECT_EQ(run.journal,
              (Lines{"TryAddToServerList(\"lic1\")", "TryAddToServerList(\"bad/name\")",
                     "CreateClient(\"" + CurrentCultureName() + "\")", "UpdateSerialNumbers()"}));
}

TEST_F(ProgramTest, ParseWithErrorsReportsEachAndStillDispatches) {
    const Outcome run = RunProgram(L"/bogus /family F stray");
    const std::string flag = "ERROR: \"bogus\" is not a recognized command line flag.";
    const std::string value = "ERROR: \"stray\" is not a valid command line flag or argument.";
    EXPECT_EQ(run.exitCode, 0u);
    // The parser's errors appear in the debug output and in the log, while the announcement and
    // the closing line go to the debug output alone. The exit code stays 0: errors show in the
    // closing text, and 1 is kept for exceptions.
    EXPECT_EQ(run.debug, (Lines{flag, value, "Activating a family.", kCommandLineHadErrors}));
    EXPECT_EQ(run.records, (Lines{"Arguments passed: /bogus /family F stray.", flag, value}));
    // Without /s the family goes to the wizard and not to the silent call, and with no version
    // given the request carries 0.0.0.0.
    EXPECT_EQ(run.journal,
              (Lines{"CreateClient(\"" + CurrentCultureName() + "\")", "UpdateSerialNumbers()",
                     "StartLicensingWizard([CheckoutRequest{\"F\", 0.0.0.0, 2}], 0)"}));
}

TEST_F(ProgramTest, MissingClientIsAnErrorOfTheRun) {
    const std::string error = "ERROR: The client object is null";
    const Outcome run = RunProgram(L"/component C 2.1", {{L"QM_LICENSING_NO_CLIENT", L"1"}});
    EXPECT_EQ(run.exitCode, 0u);
    // The announcement comes before the client is found missing. The error is handled like one of
    // the parser's: logged, closing line with errors, exit code 0.
    EXPECT_EQ(run.debug, (Lines{"Activating a component.", error, kCommandLineHadErrors}));
    EXPECT_EQ(run.records, (Lines{"Arguments passed: /component C 2.1.", error}));
}

TEST_F(ProgramTest, TrailingBlankIsKeptAndGivesAnEmptyLastWord) {
    const Outcome run = RunProgram(L"/s ");
    const std::string empty = "ERROR: \"\" is not a valid command line flag or argument.";
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.debug, (Lines{empty, kCommandLineHadErrors}));
    // The blank shows in the record just before its full stop. The empty word after it is reported
    // as an ordinary invalid argument, with nothing between the quotes.
    EXPECT_EQ(run.records, (Lines{"Arguments passed: /s .", empty}));
}

// The operation serves three purposes: it is passed to the library as the call to fail, it is
// expected in the message, and it names the test. It must therefore be unique in the table and
// made of characters GoogleTest allows in a name.
struct LibraryFailure {
    const char* operation;
    const wchar_t* text;
    const char* recorded;  // the text as the arguments record shows it
    Lines debugBefore;     // the debug lines that precede the exception line
};

void PrintTo(const LibraryFailure& value, std::ostream* out) { *out << value.operation; }

class LibraryFailureTest : public ProgramTest,
                           public ::testing::WithParamInterface<LibraryFailure> {};

TEST_P(LibraryFailureTest, EndsTheRunWithTheExceptionAfterTheArgumentsRecord) {
    const std::string operation = GetParam().operation;
    const Outcome run =
        RunProgram(GetParam().text,
                   {{L"QM_LICENSING_FAIL", std::wstring(operation.begin(), operation.end())}});
    const std::string message =
        "The licensing library failed in " + operation + " (injected by QM_LICENSING_FAIL).";
    // The announcement is there just in the cases that fail inside an announced activation; a
    // failure in the server, client or update call comes earlier. No closing line follows the
    // exception line.
    Lines debug = GetParam().debugBefore;
    debug.push_back(kExceptionOccurred + message);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.debug, debug);
    EXPECT_EQ(run.records, (Lines{std::string("Arguments passed: ") + GetParam().recorded + ".",
                                  "[Exception]" + message}));
    // Stops the test here because back() on an empty vector is undefined.
    ASSERT_FALSE(run.journal.empty());
    // rfind with position 0 tests whether the entry begins with the text. The bracket keeps
    // StartLicensingWizard from matching StartLicensingWizardForProductActivation. Being the last
    // entry, it shows that the failing call was written down and that no call came after it.
    EXPECT_EQ(run.journal.back().rfind(operation + "(", 0), 0u) << run.journal.back();
}

INSTANTIATE_TEST_SUITE_P(
    Operations, LibraryFailureTest,
    ::testing::Values(
        LibraryFailure{"TryAddToServerList", L"/addservers lic1 /s", "/addservers lic1 /s", {}},
        LibraryFailure{"CreateClient", L"/s", "/s", {}},
        LibraryFailure{"UpdateSerialNumbers", L"/s", "/s", {}},
        LibraryFailure{"StartLicensingWizard", L"/all", "/all", {}},
        LibraryFailure{"StartLicensingWizardForProductActivation", L"/all Pro", "/all Pro", {}},
        LibraryFailure{"ActivateFamilySilently",
                       L"/family F /serialnumber 1 /s",
                       "/family F /serialnumber ******** /s",
                       {"Activating a family."}},
        LibraryFailure{"ActivatePackagesSilently",
                       // A serial number 1 would be hidden in 1.0 as well, where it stands on
                       // its own.
                       L"/activate Feat 1.0 /serialnumber SN-1 /s",
                       "/activate Feat 1.0 /serialnumber ******** /s",
                       {"Activating a feature."}}),
    [](const ::testing::TestParamInfo<LibraryFailure>& testCase) {
        return testCase.param.operation;
    });

TEST_F(ProgramTest, VersionTheLibraryRefusesEndsTheRunTheSameWay) {
    const Outcome run = RunProgram(L"/component C 1.x");
    EXPECT_EQ(run.exitCode, 1u);
    // The version is turned down after the announcement, so a malformed version is an exception
    // with exit code 1 and not a parser error, which would have left 0.
    EXPECT_EQ(run.debug, (Lines{"Activating a component.",
                                kExceptionOccurred + "\"1.x\" is not a valid version."}));
    EXPECT_EQ(run.records, (Lines{"Arguments passed: /component C 1.x.",
                                  "[Exception]\"1.x\" is not a valid version."}));
}

class SerialMaskingTest : public ProgramTest,
                          public ::testing::WithParamInterface<testsupport::MaskingCase> {};

TEST_P(SerialMaskingTest, ArgumentsRecordShowsAsterisksInPlaceOfTheSerialNumber) {
    const Outcome run = RunProgram(GetParam().commandLine);
    // Guards the index below: a run without records fails here and does not read past the end.
    ASSERT_FALSE(run.records.empty());
    EXPECT_EQ(run.records[0], std::string("Arguments passed: ") + GetParam().recorded + ".");
}

INSTANTIATE_TEST_SUITE_P(Words, SerialMaskingTest, ::testing::ValuesIn(testsupport::kMaskingCases));

TEST_F(ProgramTest, QuotedSerialNumberIsHiddenWordByWordInTheRecordsAndTheDebugOutput) {
    const Outcome run = RunProgram(L"/s /family F /serialnumber \"1234 5678\"");
    // The quotes do not hold the two words together. The first becomes the serial number and the
    // second a stray word, which is reported, and its text is hidden there too. The mask is eight
    // asterisks whatever the length; the one-character serial number 1 above gets the same.
    const std::string error = "ERROR: \"********\" is not a valid command line flag or argument.";
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.records,
              (Lines{"Arguments passed: /s /family F /serialnumber ******** ********.", error}));
    EXPECT_EQ(run.debug, (Lines{error, "Activating a family.", kCommandLineHadErrors}));
    // The words are read as ever: the first is the serial number, its quote removed.
    ASSERT_EQ(run.journal.size(), 3u);
    EXPECT_EQ(run.journal[2], R"(ActivateFamilySilently("F", "1234", "", "", "", 0))");
}

class NearMissSerialTest : public ProgramTest,
                           public ::testing::WithParamInterface<testsupport::NearMissSerialCase> {};

TEST_P(NearMissSerialTest, HidesTheSerialNumberWhereverTheRunWritesIt) {
    const testsupport::NearMissSerialCase& form = GetParam();
    const Outcome run = RunProgram(form.commandLine);
    // The table gives each form's errors once, and they are expected twice: after the arguments
    // record in the log, and at the head of the debug output.
    Lines records = {std::string("Arguments passed: ") + form.recorded + "."};
    records.insert(records.end(), form.errors.begin(), form.errors.end());
    Lines debug = form.errors;
    Lines journal = {"CreateClient(\"" + CurrentCultureName() + "\")", "UpdateSerialNumbers()"};
    // A form may lead to no activation. The client and update calls are expected all the same, and
    // the announcement and the call are added together or not at all.
    if (form.dispatch) {
        debug.push_back(form.dispatch->announcement);
        journal.push_back(form.dispatch->call);
    }
    debug.push_back(kCommandLineHadErrors);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.records, records);
    EXPECT_EQ(run.debug, debug);
    EXPECT_EQ(run.journal, journal);
}

INSTANTIATE_TEST_SUITE_P(Forms, NearMissSerialTest,
                         ::testing::ValuesIn(testsupport::kNearMissSerialCases),
                         [](const ::testing::TestParamInfo<testsupport::NearMissSerialCase>& form) {
                             return form.param.name;
                         });

// A library may name the serial number in its message: the funnel's line and record hide it.
TEST_F(ProgramTest, SerialNumberInTheLibrarysExceptionMessageIsHidden) {
    const Outcome run = RunProgram(L"/s /family F /serialnumber SECRET",
                                   {{L"QM_LICENSING_FAIL", L"ActivateFamilySilently"},
                                    {L"QM_LICENSING_FAIL_NAMES_ARGUMENTS", L"1"}});
    // The family stays readable in the quoted call and the serial number alone is masked, so the
    // message is searched for the value and not dropped as a whole.
    const std::string message =
        "The licensing library failed in ActivateFamilySilently (injected by QM_LICENSING_FAIL): "
        "ActivateFamilySilently(\"F\", \"********\", \"\", \"\", \"\", 0).";
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.debug,
              (Lines{"Activating a family.", testsupport::kExceptionOccurred + message}));
    EXPECT_EQ(run.records, (Lines{"Arguments passed: /s /family F /serialnumber ********.",
                                  "[Exception]" + message}));
}

TEST_F(ProgramTest, CharactersOutsideAsciiAreTruncatedInTheArgumentsRecordOnly) {
    // U+00E9 is in the ANSI code page, U+03C9 is not; U+0100 has a zero low byte.
    const std::wstring family = L"Caf\u00e9\u0100\u03c9";
    const std::wstring error = L"ERROR: \"x\u00e9\u03c9\" is not a recognized command line flag.";
    const Outcome run = RunProgram(L"/family " + family + L" /x\u00e9\u03c9");
    EXPECT_EQ(run.exitCode, 0u);
    // The arguments record keeps the low byte of each character: U+00E9 gives E9, U+0100 gives 00
    // and U+03C9 gives C9. The zero is added as a char because inside the literal it would end the
    // text there. The error record is narrowed through the code page instead.
    EXPECT_EQ(run.records,
              (Lines{std::string("Arguments passed: /family Caf\xE9") + '\0' + "\xC9 /x\xE9\xC9.",
                     AsLogged(error)}));
    EXPECT_EQ(run.debug,
              (Lines{AsDebugOutput(error), "Activating a family.", kCommandLineHadErrors}));
    ASSERT_EQ(run.journal.size(), 3u);
    // The library receives the family unharmed, U+0100 included, so the loss of bytes is confined
    // to the record and does not touch what is activated.
    EXPECT_EQ(run.journal[2],
              "StartLicensingWizard([CheckoutRequest{\"" + ToUtf8(family) + "\", 0.0.0.0, 2}], 0)");
}

}  // namespace
