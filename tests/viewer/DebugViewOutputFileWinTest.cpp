// QMDebugView.exe --listen --output FILE [--max-size BYTES] under Wine: lines appended to FILE as
// they come, FILE renamed to FILE.1 once it has reached the size, and a reader that holds FILE
// without delete sharing only delays that; a FILE deleted or renamed by someone else is begun
// anew.
#include <gtest/gtest.h>

#include <string>

#include "ListenerHarness.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using viewertest::Listener;
using viewertest::WaitUntil;

class ListenerOutputFileTest : public ::testing::Test {
protected:
    // Our line as the listener writes it.
    static std::string Line(const std::string& text) {
        return "[" + std::to_string(GetCurrentProcessId()) + "] " + text + "\r\n";
    }
    // Waits until FILE holds exactly the bytes given; they are written by another thread.
    bool FileBecomes(const std::string& bytes) const {
        return WaitUntil([&] { return wintest::ReadFileBytes(m_file) == bytes; });
    }

    // Only our lines, whatever else writes in the session: the files are compared whole.
    static std::wstring OursOnly() { return L" --process " + wintest::ProgramName(); }

    wintest::TempDirectory m_temp;
    const std::wstring m_file = m_temp.File(L"viewer.log");
    const std::wstring m_older = m_file + L".1";
};

TEST_F(ListenerOutputFileTest, AppendsEachLineAtOnceAndNothingToStandardOutput) {
    wintest::WriteFileBytes(m_file, "earlier\r\n");
    Listener listener(m_temp, L"--seconds 60 --output " + wintest::Quoted(m_file) + OursOnly());
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    OutputDebugStringA("first\r\n");
    EXPECT_TRUE(FileBecomes("earlier\r\n" + Line("first"))) << wintest::ReadFileBytes(m_file);
    OutputDebugStringA("second");
    EXPECT_TRUE(FileBecomes("earlier\r\n" + Line("first") + Line("second")));
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    EXPECT_EQ(listener.Output(), "");
    EXPECT_EQ(listener.Errors(), "");
    EXPECT_FALSE(wintest::FileExists(m_older));
}

TEST_F(ListenerOutputFileTest, RollsOverAtTheSizeAndWaitsForAReaderWithoutDeleteSharing) {
    const std::string big(64, 'b');  // one such line reaches the size alone
    Listener listener(
        m_temp, L"--seconds 60 --max-size 64 --output " + wintest::Quoted(m_file) + OursOnly());
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    OutputDebugStringA(big.c_str());
    ASSERT_TRUE(FileBecomes(Line(big))) << wintest::ReadFileBytes(m_file);

    const HANDLE reader =
        CreateFileW(m_file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE) << GetLastError();
    OutputDebugStringA("while held 1");
    OutputDebugStringA("while held 2");
    EXPECT_TRUE(FileBecomes(Line(big) + Line("while held 1") + Line("while held 2")))
        << wintest::ReadFileBytes(m_file);
    EXPECT_FALSE(wintest::FileExists(m_older));
    CloseHandle(reader);

    OutputDebugStringA("after the reader");
    EXPECT_TRUE(FileBecomes(Line("after the reader"))) << wintest::ReadFileBytes(m_file);
    EXPECT_EQ(wintest::ReadFileBytes(m_older),
              Line(big) + Line("while held 1") + Line("while held 2"));

    // One older file is kept: the next rollover replaces it.
    OutputDebugStringA(big.c_str());
    OutputDebugStringA("newest");
    EXPECT_TRUE(FileBecomes(Line("newest"))) << wintest::ReadFileBytes(m_file);
    EXPECT_EQ(wintest::ReadFileBytes(m_older), Line("after the reader") + Line(big));
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    EXPECT_EQ(listener.Errors(), "");
}

TEST_F(ListenerOutputFileTest, FileThatCannotBeOpenedIsRefusedWithExitCode2) {
    const std::wstring missing = m_temp.File(L"no such directory\\viewer.log");
    Listener listener(m_temp, L"--seconds 60 --output " + wintest::Quoted(missing));
    EXPECT_EQ(listener.Finish(), 2u);
    const std::string errors = listener.Errors();
    EXPECT_EQ(errors.rfind("QMDebugView: cannot open " + wintest::ToUtf8(missing) + ": ", 0), 0u)
        << errors;
    // The buffer was given up again: a second listener can have it.
    EXPECT_FALSE(wintest::DebugOutputListenerReady());
}

enum class TakenAway { Deleted, DeletedBesideWine, Renamed };

struct AwayCase {
    const char* name;
    TakenAway how;
};

void PrintTo(const AwayCase& c, std::ostream* out) { *out << c.name; }

class ListenerFileTakenAwayTest : public ListenerOutputFileTest,
                                  public ::testing::WithParamInterface<AwayCase> {};

TEST_P(ListenerFileTakenAwayTest, NextLineBeginsANewFileAndTheSizeLimitHoldsThere) {
    const std::wstring saved = m_temp.File(L"viewer.saved");
    const std::string big(64, 'b');  // one such line reaches the size alone
    Listener listener(
        m_temp, L"--seconds 60 --max-size 64 --output " + wintest::Quoted(m_file) + OursOnly());
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    OutputDebugStringA("before");
    ASSERT_TRUE(FileBecomes(Line("before"))) << wintest::ReadFileBytes(m_file);
    switch (GetParam().how) {
        case TakenAway::Deleted:
            if (wintest::UnderWine()) {
                GTEST_SKIP() << "Wine keeps a file deleted through DeleteFileW under its name, "
                                "and lets it be opened, until the viewer's handle is closed";
            }
            ASSERT_TRUE(DeleteFileW(m_file.c_str())) << GetLastError();
            break;
        case TakenAway::DeletedBesideWine:
            if (!wintest::UnderWine()) {
                GTEST_SKIP() << "there is no Unix side to delete the file from";
            }
            ASSERT_TRUE(wintest::RemoveUnixFile(m_file));
            break;
        case TakenAway::Renamed:
            ASSERT_TRUE(MoveFileW(m_file.c_str(), saved.c_str())) << GetLastError();
            break;
    }
    OutputDebugStringA("after");
    EXPECT_TRUE(FileBecomes(Line("after"))) << wintest::ReadFileBytes(m_file);
    OutputDebugStringA(big.c_str());
    OutputDebugStringA("newest");
    EXPECT_TRUE(FileBecomes(Line("newest"))) << wintest::ReadFileBytes(m_file);
    EXPECT_EQ(wintest::ReadFileBytes(m_older), Line("after") + Line(big));
    EXPECT_EQ(wintest::ReadFileBytes(saved),
              GetParam().how == TakenAway::Renamed ? Line("before") : "");
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    EXPECT_EQ(listener.Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ListenerFileTakenAwayTest,
    ::testing::Values(AwayCase{"Deleted", TakenAway::Deleted},
                      AwayCase{"DeletedBesideWine", TakenAway::DeletedBesideWine},
                      AwayCase{"Renamed", TakenAway::Renamed}),
    [](const ::testing::TestParamInfo<AwayCase>& param) { return param.param.name; });

// FILE in a directory of its own, which a case may remove. Wine learns of a change of names
// through inotify, also of its own programs' changes, a moment after the call returned: each
// case waits for a watch of its own on the directory to see the change before the next line, as
// the viewer's watch sees it at the same moment. (On Windows the watch sees it within the call.)
struct MovedCase {
    const char* name;
    const char* skipUnderWine;  // why the case cannot run under Wine, or null
    void (*move)(const std::wstring& file, const std::wstring& saved);
    bool fileKeepsBefore;   // the new FILE holds a copy of the line before
    bool savedKeepsBefore;  // out.saved holds the line before
};

void PrintTo(const MovedCase& c, std::ostream* out) { *out << c.name; }

class ListenerMovedFileTest : public ListenerOutputFileTest,
                              public ::testing::WithParamInterface<MovedCase> {};

TEST_P(ListenerMovedFileTest, TheNextLineGoesIntoTheFileThatFileNamesThen) {
    if (GetParam().skipUnderWine != nullptr && wintest::UnderWine()) {
        GTEST_SKIP() << GetParam().skipUnderWine;
    }
    const std::wstring directory = m_temp.File(L"logs");
    const std::wstring file = directory + L"\\viewer.log";
    const std::wstring saved = directory + L"\\viewer.saved";
    ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr)) << GetLastError();
    Listener listener(m_temp, L"--seconds 60 --output " + wintest::Quoted(file) + OursOnly());
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    OutputDebugStringA("before");
    ASSERT_TRUE(WaitUntil([&] { return wintest::ReadFileBytes(file) == Line("before"); }));

    const HANDLE watch = FindFirstChangeNotificationW(
        directory.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME);
    ASSERT_NE(watch, INVALID_HANDLE_VALUE) << GetLastError();
    GetParam().move(file, saved);
    EXPECT_EQ(WaitForSingleObject(watch, viewertest::kBound), WAIT_OBJECT_0);
    FindCloseChangeNotification(watch);

    OutputDebugStringA("after");
    const std::string expected = (GetParam().fileKeepsBefore ? Line("before") : "") + Line("after");
    EXPECT_TRUE(WaitUntil([&] { return wintest::ReadFileBytes(file) == expected; }))
        << wintest::ReadFileBytes(file);
    EXPECT_EQ(wintest::ReadFileBytes(saved), GetParam().savedKeepsBefore ? Line("before") : "");
    ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    EXPECT_EQ(listener.Errors(), "");
}

// Removed beside Wine, where Wine removes a name at once, as the newer Windows' delete does.
void RemoveFile(const std::wstring& file) {
    ASSERT_TRUE(wintest::UnderWine() ? wintest::RemoveUnixFile(file)
                                     : DeleteFileW(file.c_str()) != FALSE);
}

const MovedCase kMovedCases[] = {
    {"Renamed", nullptr,
     [](const std::wstring& file, const std::wstring& saved) {
         ASSERT_TRUE(MoveFileW(file.c_str(), saved.c_str())) << GetLastError();
     },
     false, true},
    {"RenamedAndASameSizeCopyInItsPlace", nullptr,
     [](const std::wstring& file, const std::wstring& saved) {
         ASSERT_TRUE(MoveFileW(file.c_str(), saved.c_str())) << GetLastError();
         wintest::WriteFileBytes(file, wintest::ReadFileBytes(saved));
     },
     true, true},
    {"DeletedAndAnEmptyFileMade", nullptr,
     [](const std::wstring& file, const std::wstring&) {
         RemoveFile(file);
         wintest::WriteFileBytes(file, "");
     },
     false, false},
    {"DeletedAndTheSameContentMade", nullptr,
     [](const std::wstring& file, const std::wstring&) {
         const std::string before = wintest::ReadFileBytes(file);
         RemoveFile(file);
         wintest::WriteFileBytes(file, before);
     },
     true, false},
    {"DirectoryRemovedAndMadeAgain", nullptr,
     [](const std::wstring& file, const std::wstring&) {
         const std::wstring directory = file.substr(0, file.rfind(L'\\'));
         if (wintest::UnderWine()) {
             ASSERT_TRUE(wintest::RemoveUnixDirectory(directory));
         } else {
             ASSERT_TRUE(DeleteFileW(file.c_str())) << GetLastError();
             ASSERT_TRUE(RemoveDirectoryW(directory.c_str())) << GetLastError();
         }
         ASSERT_TRUE(CreateDirectoryW(directory.c_str(), nullptr)) << GetLastError();
     },
     false, false},
    {"ACopyThatTakesTheCreationTimeOfOurs",
     "Wine never tunnels creation times: the host's fake plays it "
     "(Ways/MovedFileTest.*/RenamedAndACopyMadeAtOnce)",
     [](const std::wstring& file, const std::wstring& saved) {
         const auto created = [](const std::wstring& path) {
             WIN32_FILE_ATTRIBUTE_DATA data = {};
             GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
             return (ULONGLONG{data.ftCreationTime.dwHighDateTime} << 32) |
                    data.ftCreationTime.dwLowDateTime;
         };
         const ULONGLONG ours = created(file);
         ASSERT_TRUE(MoveFileW(file.c_str(), saved.c_str())) << GetLastError();
         wintest::WriteFileBytes(file, wintest::ReadFileBytes(saved));
         EXPECT_EQ(created(file), ours);  // size and creation time both those of ours
     },
     true, true},
    {"DeletedWhileTheViewerHoldsIt",
     "Wine keeps a file deleted through DeleteFileW under its name, and lets it be opened, "
     "until the viewer's handle is closed: the host's fake plays a pending delete "
     "(Ways/MovedFileTest.*/DeletedWhileOurHandleHoldsIt)",
     [](const std::wstring& file, const std::wstring&) {
         ASSERT_TRUE(DeleteFileW(file.c_str())) << GetLastError();
     },
     false, false},
};

INSTANTIATE_TEST_SUITE_P(Ways, ListenerMovedFileTest, ::testing::ValuesIn(kMovedCases),
                         [](const ::testing::TestParamInfo<MovedCase>& param) {
                             return param.param.name;
                         });

}  // namespace
