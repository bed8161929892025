#pragma once

// Helpers for the Windows tests that run under Wine against the real platform: temporary
// directories, the licence manager's registry key, child processes, files.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/LicenceManager.h"

namespace wintest {

// A name that no other process has made, earlier or at the same time: the prefix and 16 random
// hexadecimal digits. Wine hands the same few process ids out again within a kept session, so a
// name made from a process id may meet what an earlier test left behind.
std::wstring UniqueName(const std::wstring& prefix);

// A fresh directory below the temporary directory, made anew under a unique name (no leftover of
// an earlier test can hold it), removed with everything in it at the end of the test unless the
// test failed (then it is kept, for a look).
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::wstring& Path() const { return m_path; }  // no final backslash
    std::wstring File(const std::wstring& name) const { return m_path + L"\\" + name; }

private:
    std::wstring m_path;
};

using testsupport::kLicenceManagerKey;

// A wait for something that Wine starts (a program, a Unix command) that lasts this long means it
// is stuck, not slow: tools/wine/prepare-wine-prefix.sh calls a prefix unhealthy that cannot run a
// program within this time.
constexpr DWORD kStuckMs = 30000;

enum class RegistryView { Bit32, Bit64 };

// Writes a value under the licence manager's key in the given view, creating the key.
void SetLicenceManagerValue(RegistryView view, const std::wstring& name, DWORD type,
                            const void* data, DWORD size);
// A string value with its terminating zero.
void SetLicenceManagerString(RegistryView view, const std::wstring& name, const std::wstring& value,
                             DWORD type = REG_SZ);
// Removes the key with all its values from the given view, and the vendor's key that creating it
// made when nothing else is in it; fine when they are missing.
void DeleteLicenceManagerKey(RegistryView view);

// The licence manager's key, removed from both views at the start and again at the end of its
// scope, so that a test starts without it and leaves none behind, whether it passes or not.
class ScopedLicenceManagerKey {
public:
    ScopedLicenceManagerKey();
    ~ScopedLicenceManagerKey();
    ScopedLicenceManagerKey(const ScopedLicenceManagerKey&) = delete;
    ScopedLicenceManagerKey& operator=(const ScopedLicenceManagerKey&) = delete;
};

// An environment variable of this process, set for the scope (removed when value is null) and
// restored to its previous value, or to its absence, at the end.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const std::wstring& name, const wchar_t* value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::wstring m_name;
    std::optional<std::wstring> m_previous;
};

// The current directory of this process, changed for the scope.
class ScopedCurrentDirectory {
public:
    explicit ScopedCurrentDirectory(const std::wstring& directory);
    ~ScopedCurrentDirectory();
    ScopedCurrentDirectory(const ScopedCurrentDirectory&) = delete;
    ScopedCurrentDirectory& operator=(const ScopedCurrentDirectory&) = delete;

private:
    std::wstring m_previous;
};

struct ProcessResult {
    DWORD exitCode = 0;
    DWORD processId = 0;
    std::string output;  // the child's standard output, byte for byte
};

using Environment = std::vector<std::pair<std::wstring, std::wstring>>;

// Starts commandLine (a complete Win32 command line, program first) with this process's
// environment, the given variables set or replaced in the child's copy only, and waits for it to
// end; captures its standard output up to then (not what someone else who inherited it writes
// later). The child inherits our standard input and error and no other handle of ours.
ProcessResult RunProcess(const std::wstring& commandLine, const Environment& environment = {});

// Starts commandLine with the given standard output and error (null: ours) and our standard input,
// the variables set in its environment as for RunProcess; it inherits these three handles and no
// other. Does not wait. The process and thread handles are the caller's; both are null, with the
// error in GetLastError, when it could not be started.
PROCESS_INFORMATION StartWithStandardHandles(const std::wstring& commandLine, HANDLE output,
                                             HANDLE error, const Environment& environment = {});

// Appends what the pipe holds now, without waiting for more; false once no writer is left. A
// reader that stops once its writer has ended and this finds nothing more never waits for the
// pipe's end, which anything that inherited the writer's handle could hold off.
bool TakeWhatIsThere(HANDLE readEnd, std::string& output);

// Standard output without the C library's LF to CR LF translation: test discovery reads the
// output of --gtest_list_tests and would take the CR into the names.
void UseBinaryStandardOutput();

// Whether the test runs under Wine (its ntdll exports wine_get_version); for the few places where
// Wine's results differ from Windows', each named in DEVELOPERS.md.
bool UnderWine();
// "Wine 8.0" under Wine, "Windows" elsewhere: where a generated table says it was made.
std::string SystemName();

// Under Wine: sets or clears the immutable flag of the Unix file behind path (chattr, run through
// Wine's start /unix), which refuses writers even to the superuser, for whom Wine's read-only
// attribute binds nothing. Says only whether chattr could be started, and returns without waiting
// for it: check the file afterwards.
bool SetUnixImmutable(const std::wstring& path, bool immutable);

// Under Wine: a FIFO (mkfifo, run through Wine's start /unix) at the Unix file behind path, and
// removed again the same way (unlink) at the end of its scope, since Wine's DeleteFileW cannot
// remove it. Made() is false when it could not be made.
class UnixFifo {
public:
    explicit UnixFifo(const std::wstring& path);
    ~UnixFifo();
    UnixFifo(const UnixFifo&) = delete;
    UnixFifo& operator=(const UnixFifo&) = delete;

    bool Made() const { return m_made; }

private:
    std::wstring m_path;
    bool m_made = false;
};

// Whether a search finds path: Wine's GetFileAttributesW fails on a FIFO.
bool Listed(const std::wstring& path);

// The small file system that the ctest fixture small_disk mounts, as QM_SMALL_DISK names it; empty
// when it is not named. It holds the file .small-disk when it is mounted.
std::wstring SmallDisk();
// Writes a new file at path until the disk refuses; the blocks already taken by other files keep
// their free tails.
void FillDisk(const std::wstring& path);

// Under Wine: removes the Unix file behind path (rm, through Wine's start /unix), as someone
// beside Wine would, whatever handles Windows programs hold to it; waits up to kStuckMs for it to
// be gone. False when it could not be removed.
bool RemoveUnixFile(const std::wstring& path);
// The same for a directory and everything in it (rm -r).
bool RemoveUnixDirectory(const std::wstring& path);

// Starts commandLine (program first) without waiting for it, without standard handles and without
// handing it this process's handles. Null when it cannot be started.
HANDLE StartProcess(const std::wstring& commandLine);
// Waits up to timeoutMs for the process; one that is still running then is ended, so that a test
// of a hang fails instead of hanging. True when it ended by itself.
bool WaitOrEnd(HANDLE process, DWORD timeoutMs);

// Whether a debug-output listener has set up the shared buffer of the session (prefix L"") or of
// the Global\ namespace (prefix L"Global\\"): it creates the DBWIN_BUFFER_READY event last.
bool DebugOutputListenerReady(const std::wstring& prefix = L"");

// Ctrl+C reaches the processes of a console. Wine starts us with one that cannot take it, so we
// take a fresh one, once, that the children we start afterwards share; our standard handles stay
// where ctest wants them, and Ctrl+C does not end us. False when no console could be had.
bool ShareAFreshConsole();

// Ctrl+C to every process of our console, children and us: a process group of its own would
// ignore Ctrl+C, and Wine refuses Ctrl+Break. Call ShareAFreshConsole first.
bool PressCtrlC();

// A path in double quotes, for a command line.
std::wstring Quoted(const std::wstring& path);

// The running executable: its full path, its file name, and its directory, where every program of
// the build lies.
std::wstring ProgramPath();
std::wstring ProgramName();
std::wstring BuildDirectory();

std::string ReadFileBytes(const std::wstring& path);  // empty when the file is missing
bool FileExists(const std::wstring& path);
void WriteFileBytes(const std::wstring& path, const std::string& bytes);

// Wide text in a code page (WideCharToMultiByte with the flags given), and UTF-8 both ways.
std::string Narrow(const std::wstring& text, UINT codePage, DWORD flags = 0);
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

// The text split at CR LF, or at LF alone (Wine's traces, the stand-in's journal); the final line
// end gives no empty last line.
std::vector<std::string> SplitCrLfLines(const std::string& text);
std::vector<std::string> SplitLfLines(const std::string& text);

}  // namespace wintest
