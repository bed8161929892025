#pragma once

// What the viewer's fakes share: the one system they play, and the helpers of more than one of
// them. The system is guarded by one lock, so that the listener's threads may use it at once.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "viewer/core/SysDebug.h"
#include "viewer/core/SysFiles.h"

struct sys::DirectoryWatch {
    std::wstring directory;
    bool changed = false;
};

namespace fake {

struct Object {
    enum Kind { Mapping, Event } kind = Event;
    std::wstring name;  // as the namespace knows it, empty for an unnamed one
    bool signalled = false;
    bool manualReset = false;
    bool listenersStop = false;  // made through CreateStopEvent
    std::vector<char> memory;
};

struct Process {
    std::uint32_t id = 0;
    std::wstring image;
    bool ended = false;
};

struct File {
    std::uint64_t index = 0;
    std::uint64_t created = 0;  // FILETIME
    std::string bytes;
    bool deletePending = false;  // deleted, its name kept until its last handle closes
};

// A name that lost its file, and when: what tunnelling gives a file made under it soon after.
struct Freed {
    std::uint64_t created = 0;
    std::uint64_t at = 0;  // the fake's clock, in ms
};

struct Writer {
    std::uint32_t id;
    std::wstring prefix;
    std::deque<std::string> messages;
};

// What a handle refers to: one of them.
struct Entry {
    std::shared_ptr<Object> object;
    std::shared_ptr<Process> process;
    std::shared_ptr<File> file;
};

struct Debuggee {
    std::vector<sys::DebugEvent> events;
    size_t next = 0;
    std::string memory;
    std::uint32_t startError = 0;
    std::wstring ownCommandLine;
    std::wstring started;
};

struct System {
    std::uint32_t session = 1;
    std::map<std::wstring, std::weak_ptr<Object>> names;
    std::map<std::wstring, std::uint32_t> heldByAnother;
    std::vector<std::shared_ptr<Object>> othersObjects;
    std::vector<std::wstring> asked;
    sys::Handle idleEvent = nullptr;
    std::map<std::uint32_t, std::shared_ptr<Process>> running;
    std::map<std::uint32_t, std::weak_ptr<Process>> processes;
    std::deque<Writer> writers;
    std::uint64_t messageSpacing = 0;  // ms on the clock before each message a writer leaves
    size_t messagesWritten = 0;
    size_t signalAtMessage = 0;
    sys::Handle signalledAtMessage = nullptr;
    std::map<std::wstring, std::shared_ptr<File>> files;
    std::map<std::wstring, Freed> freed;
    std::set<std::wstring> removedDirectories;  // each with its closing backslash
    std::set<sys::DirectoryWatch*> watches;
    std::uint64_t clock = 0;                          // ms since Reset
    std::uint64_t capacity = std::uint64_t{1} << 40;  // of the volume, the files included
    std::uint64_t nextFileIndex = 1;
    std::map<std::uintptr_t, Entry> handles;
    std::uintptr_t nextHandle = 0x100;
    // A pipe read as fast as it is written, unless a test makes it a file on the volume or lets
    // its reader go.
    std::shared_ptr<File> standardOutput = std::make_shared<File>();
    bool standardOutputOnVolume = false;
    bool standardOutputReaderGone = false;
    std::uint16_t millisecond = 0;
    int stopEvents = 0;    // made by the listener and not closed: its threads wait on them
    int ctrlCPresses = 1;  // when the listener would wait for ever
    bool (*ctrlCHandler)() = nullptr;
    Debuggee debuggee;
    std::vector<std::string> transcript;
};

System& The();

// Every call of the fake holds it; waits let go of it while they wait.
std::unique_lock<std::recursive_mutex> Lock();
// Woken whenever an object is signalled or a writer is let in.
std::condition_variable_any& Changed();

constexpr std::uintptr_t kStandardOutput = 0x10;

std::string Narrow(const std::wstring& text);
void Record(const std::string& line);
sys::Handle NewHandle(Entry entry);
Entry* Find(sys::Handle handle);
// In session 0 the Global\ namespace is the session's own.
std::wstring InNamespace(const std::wstring& name);

// The user presses Ctrl+C as often as the test asked, each press recorded; false when no press
// was handled (the default handler would end the process).
bool PressCtrlC();

// A handle to the file was closed: its last one lets a pending delete take the name away.
void ClosedFile(const std::shared_ptr<File>& file);

}  // namespace fake
