#pragma once

// Host stand-ins for platform/: they record, in one ordered transcript, what the program did
// through the platform, and let a test set what the platform reports.
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FakeEventLog.h"
#include "FakeWorkerThread.h"
#include "platform/File.h"
#include "platform/Registry.h"

namespace fake {

enum class Channel { Debug, Log, Licensing, Shell, Com, EventLog };

struct Event {
    Channel channel;
    std::string text;  // debug lines and shell paths in UTF-8; log bytes as appended; journal lines
    std::wstring path;  // the file appended to, for Channel::Log
};

// An exclusive byte-range lock, held by one open handle of a file.
struct RangeLockHeld {
    platform::FileHandle handle;
    std::uint64_t offset;
    std::uint64_t length;
};

struct File {
    std::string bytes;
    std::uint32_t type = platform::kFileTypeDisk;  // what GetFileType reports
    std::vector<RangeLockHeld> locks;
};

struct RegistryValue {
    std::vector<std::uint8_t> data;  // raw bytes, as RegQueryValueExW would hand them out
    std::uint32_t type = platform::kRegSz;
};

// A string value: UTF-16 with its terminating zero, REG_SZ unless told.
RegistryValue StringValue(const std::wstring& text, std::uint32_t type = platform::kRegSz);

struct DebugOffer {
    std::string text;  // UTF-8
    std::uint32_t timeoutMilliseconds;
};

struct Platform {
    std::vector<Event> events;

    // The 32-bit view, the only one this 32-bit program reads: keys, then their values.
    std::map<std::wstring, std::map<std::wstring, RegistryValue>> registry;
    // HKEY_CURRENT_USER, whose software keys both views share.
    std::map<std::wstring, std::map<std::wstring, RegistryValue>> currentUserRegistry;
    // The process's environment variables, also what REG_EXPAND_SZ references expand to; others
    // stay as written.
    std::map<std::wstring, std::wstring> environment;
    int openKeys = 0;              // opened and not yet closed
    std::uint32_t lastAccess = 0;  // access rights of the last RegOpenLocalMachineKey

    std::optional<std::wstring> tempPath = std::wstring(L"C:\\Temp\\");
    std::wstring systemDirectory = L"C:\\Windows\\system32";
    std::wstring windowsDirectory = L"C:\\Windows";
    // The programs that exist, for the search of the application: by full path in any letter case.
    std::vector<std::wstring> programFiles;
    std::optional<std::wstring> imagePath = std::wstring(L"C:\\Program Files\\QMLicenseCmd.exe");
    std::optional<bool> wow64 = true;

    std::wstring currentCulture = L"en-US";
    std::wstring currentUICulture = L"en-GB";
    // As Windows: LCID 0 (neutral) and 0x0400 (user default) give the user's default culture.
    std::wstring userDefaultCulture = L"en-US";
    std::map<std::uint32_t, std::wstring> cultures = {
        {127, L""}, {1031, L"de-DE"}, {1033, L"en-US"}, {1055, L"tr-TR"}};

    std::optional<std::tm> localTime;  // what CurrentLocalTime gives; unset: the real clock's
    bool refuseLocalTime = false;      // CurrentLocalTime fails as a refused conversion does
    bool refuseNarrowing = false;      // NarrowByCodePage throws as a refused conversion does
    // Files by their path as opened. As on Windows, a write into a range that another handle has
    // locked is refused, and a write that does not fit on the disk stops part-way.
    std::map<std::wstring, File> files;
    std::optional<std::uint64_t> diskFree;  // bytes left on the disk; none: no limit
    bool refuseFileOpen = false;            // OpenFileForWriting fails (a missing directory)
    bool exhaustMemoryOnAppend = false;     // OpenFileForWriting throws std::bad_alloc
    bool locksUnsupported = false;          // a file system without byte-range locks
    int openFiles = 0;                      // opened and not yet closed
    // Locks still held when their handle was closed: Windows releases them only some time later.
    int locksLeftAtClose = 0;

    // Time that only SleepMs moves on; after it has, onSleep runs: the steps that other writers
    // and holders of the log take meanwhile. onWrite runs before each write at the end of a file.
    std::uint64_t tickCount = 1000000;
    std::function<void()> onSleep;
    std::function<void()> onWrite;
    // The debug-output channel. An attached debugger takes every line at once. Without one, the
    // listener takes a line offered to it debugListenerTakesAfter milliseconds later, or never
    // (stalled) when that is empty; debugListenerPresent false: no listener's objects exist. Lines
    // taken are Channel::Debug events; debugOffers holds every offer to the listener.
    bool debuggerPresent = false;
    bool debugListenerPresent = true;
    std::optional<std::uint32_t> debugListenerTakesAfter = 0;
    std::vector<DebugOffer> debugOffers;
    int heldLocks = 0;  // critical sections entered and not yet left
    bool echoDebugToStderr = false;
    bool recordEvents = true;  // false keeps the transcript empty (benchmarks)

    EventLog eventLog;
    WorkerThreads workerThreads;

    std::uint32_t processId = 812;
    std::uint32_t threadId = 96;

    // The events of one channel, in order.
    std::vector<std::string> Lines(Channel channel) const;
    // Every event as "debug: ...", "log: ...", "licensing: ...", "shell: ...", "com: ...",
    // "eventlog: ...".
    std::vector<std::string> Transcript() const;
};

// The one fake platform of the process; Reset() restores the defaults above.
Platform& Get();
void Reset();

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

}  // namespace fake
