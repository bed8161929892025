#pragma once

// Host stand-ins for platform/: they record, in one ordered transcript, what the program did
// through the platform, and let a test set what the platform reports.
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Registry.h"

namespace fake {

enum class Channel { Debug, Log, Licensing, Shell, Com };

struct Event {
    Channel channel;
    std::string text;  // debug lines and shell paths in UTF-8; log bytes as appended; journal lines
    std::wstring path;  // the file appended to, for Channel::Log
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
    // The files that exist, by full path in any letter case; directories are not files.
    std::vector<std::wstring> files;
    std::optional<std::wstring> imagePath = std::wstring(L"C:\\Program Files\\QMLicenseCmd.exe");
    std::optional<bool> wow64 = true;

    std::wstring currentCulture = L"en-US";
    std::wstring currentUICulture = L"en-GB";
    // As Windows: LCID 0 (neutral) and 0x0400 (user default) give the user's default culture.
    std::wstring userDefaultCulture = L"en-US";
    std::map<std::uint32_t, std::wstring> cultures = {
        {127, L""}, {1031, L"de-DE"}, {1033, L"en-US"}, {1055, L"tr-TR"}};

    std::optional<std::tm> localTime;    // what CurrentLocalTime gives; unset: the real clock's
    bool refuseLocalTime = false;        // CurrentLocalTime fails as a refused conversion does
    bool refuseNarrowing = false;        // NarrowByCodePage throws as a refused conversion does
    bool refuseFileAppend = false;       // AppendToTextFile fails and records nothing
    bool exhaustMemoryOnAppend = false;  // AppendToTextFile throws std::bad_alloc
    int heldLocks = 0;                   // critical sections entered and not yet left
    // The debug-output channel. An attached debugger takes every line at once. Without one, the
    // listener takes a line offered to it debugListenerTakesAfter milliseconds later, or never
    // (stalled) when that is empty; debugListenerPresent false: no listener's objects exist. Lines
    // taken are Channel::Debug events; debugOffers holds every offer to the listener.
    bool debuggerPresent = false;
    bool debugListenerPresent = true;
    std::optional<std::uint32_t> debugListenerTakesAfter = 0;
    std::vector<DebugOffer> debugOffers;
    bool echoDebugToStderr = false;  // every line taken, also to standard error
    bool recordEvents = true;        // false keeps the transcript empty (benchmarks)

    std::uint32_t processId = 812;
    std::uint32_t threadId = 96;

    // The events of one channel, in order.
    std::vector<std::string> Lines(Channel channel) const;
    // Every event as "debug: ...", "log: ...", "licensing: ...", "shell: ...", "com: ...".
    std::vector<std::string> Transcript() const;
};

// The one fake platform of the process; Reset() restores the defaults above.
Platform& Get();
void Reset();

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

}  // namespace fake
