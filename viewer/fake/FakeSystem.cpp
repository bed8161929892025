#include "FakeSystem.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "SysFiles.h"
#include "SysProcesses.h"
#include "SysTime.h"
#include "platform/DebugOutputProtocol.h"

struct sys::DirectoryWatch {
    std::wstring directory;
    bool changed = false;
};

namespace {

struct Object {
    enum Kind { Mapping, Event } kind = Event;
    std::wstring name;  // as the namespace knows it, empty for an unnamed one
    bool signalled = false;
    bool manualReset = false;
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
    std::vector<std::string> transcript;
};

System& The() {
    static System system;
    return system;
}

constexpr std::uintptr_t kStandardOutput = 0x10;

// The errors only the fake gives: a wait that nothing would end, a file in a removed directory.
constexpr std::uint32_t kErrorInvalidParameter = 87;  // ERROR_INVALID_PARAMETER
constexpr std::uint32_t kErrorPathNotFound = 3;       // ERROR_PATH_NOT_FOUND

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (const wchar_t c : text) {
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

void Record(const std::string& line) { The().transcript.push_back(line); }

sys::Handle NewHandle(Entry entry) {
    const std::uintptr_t value = The().nextHandle++;
    The().handles[value] = std::move(entry);
    return reinterpret_cast<sys::Handle>(value);
}

Entry* Find(sys::Handle handle) {
    const auto found = The().handles.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == The().handles.end() ? nullptr : &found->second;
}

// In session 0 the Global\ namespace is the session's own.
std::wstring InNamespace(const std::wstring& name) {
    const std::wstring global = dbwin::kGlobalPrefix;
    if (The().session == 0 && name.rfind(global, 0) == 0) {
        return name.substr(global.size());
    }
    return name;
}

sys::Handle CreateNamed(const std::wstring& name, Object::Kind kind, std::uint32_t size,
                        std::uint32_t& error) {
    The().asked.push_back(name);
    const std::wstring key = InNamespace(name);
    const auto refused = The().heldByAnother.find(key);
    if (refused != The().heldByAnother.end() && refused->second != sys::kErrorAlreadyExists) {
        error = refused->second;
        return nullptr;
    }
    const auto known = The().names.find(key);
    if (known != The().names.end()) {
        if (const std::shared_ptr<Object> existing = known->second.lock()) {
            error = sys::kErrorAlreadyExists;
            return NewHandle(Entry{existing, nullptr, nullptr});
        }
    }
    auto object = std::make_shared<Object>();
    object->kind = kind;
    object->name = key;
    object->memory.assign(size, '\0');
    The().names[key] = object;
    error = 0;
    return NewHandle(Entry{object, nullptr, nullptr});
}

std::shared_ptr<Object> Named(const std::wstring& name) {
    const auto known = The().names.find(name);
    return known == The().names.end() ? nullptr : known->second.lock();
}

void EndWriter(std::uint32_t id) {
    Record("ends " + std::to_string(id));
    fakesys::EndProcess(id);
}

// The buffer of a namespace is free: the first writer there takes it, as OutputDebugString
// does once it has the writers' mutex.
void LetAWriterIn(const std::wstring& prefix) {
    const std::shared_ptr<Object> ready = Named(InNamespace(prefix + dbwin::kBufferReady));
    const std::shared_ptr<Object> data = Named(InNamespace(prefix + dbwin::kDataReady));
    const std::shared_ptr<Object> buffer = Named(InNamespace(prefix + dbwin::kBuffer));
    auto writer = std::find_if(The().writers.begin(), The().writers.end(), [&](const Writer& w) {
        return InNamespace(w.prefix) == InNamespace(prefix);
    });
    if (ready == nullptr || data == nullptr || buffer == nullptr || !ready->signalled ||
        writer == The().writers.end()) {
        return;
    }
    ready->signalled = false;
    const std::string text = writer->messages.front().substr(0, dbwin::kMaxTextBytes);
    writer->messages.pop_front();
    std::memcpy(buffer->memory.data(), &writer->id, dbwin::kProcessIdSize);
    std::memcpy(buffer->memory.data() + dbwin::kProcessIdSize, text.c_str(), text.size() + 1);
    data->signalled = true;
    Record("writes " + std::to_string(writer->id) + ": " + text);
    if (writer->messages.empty()) {
        const std::uint32_t id = writer->id;
        The().writers.erase(writer);
        EndWriter(id);
    }
}

bool TakeSignal(sys::Handle handle) {
    Entry* entry = Find(handle);
    if (entry == nullptr || entry->object == nullptr || !entry->object->signalled) {
        return false;
    }
    if (!entry->object->manualReset) {
        entry->object->signalled = false;
    }
    return true;
}

std::uint64_t UsedSpace() {
    std::set<const File*> seen;
    std::uint64_t used = 0;
    const auto count = [&](const std::shared_ptr<File>& file) {
        if (file != nullptr && seen.insert(file.get()).second) {
            used += file->bytes.size();
        }
    };
    for (const auto& named : The().files) {
        count(named.second);
    }
    for (const auto& handle : The().handles) {
        count(handle.second.file);
    }
    if (The().standardOutputOnVolume) {
        count(The().standardOutput);
    }
    return used;
}

// As a full Linux disk does under Wine: what fits is written, then the write fails.
bool AppendWhatFits(File& file, const char* data, std::uint32_t size, std::uint32_t& written) {
    const std::uint64_t used = UsedSpace();
    const std::uint64_t room = The().capacity > used ? The().capacity - used : 0;
    written = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, room));
    file.bytes.append(data, written);
    return written == size;
}

// Windows keeps a file's creation time for a file made under its name within 15 s of it
// losing that name (tunnelling, the default of 15 s).
constexpr std::uint64_t kTunnellingMs = 15000;

std::wstring DirectoryOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? L"." : path.substr(0, separator + 1);
}

void NameChanged(const std::wstring& path) {
    for (sys::DirectoryWatch* watch : The().watches) {
        if (watch->directory == DirectoryOf(path)) {
            watch->changed = true;
        }
    }
}

// The name no longer leads to its file.
void Unname(const std::wstring& path) {
    const auto file = The().files.find(path);
    if (file == The().files.end()) {
        return;
    }
    The().freed[path] = Freed{file->second->created, The().clock};
    The().files.erase(file);
    NameChanged(path);
}

std::shared_ptr<File> MakeFile(const std::wstring& path, const std::string& bytes) {
    Unname(path);
    auto file = std::make_shared<File>();
    file->index = The().nextFileIndex++;
    file->created = 0x01DB5A0000000000 + The().clock * 10000;
    const auto freed = The().freed.find(path);
    if (freed != The().freed.end() && The().clock - freed->second.at <= kTunnellingMs) {
        file->created = freed->second.created;
    }
    file->bytes = bytes;
    The().files[path] = file;
    NameChanged(path);
    return file;
}

bool Movable(const std::wstring& from) {
    const auto file = The().files.find(from);
    return file != The().files.end() && !file->second->deletePending &&
           The().removedDirectories.count(DirectoryOf(from)) == 0;
}

void Move(const std::wstring& from, const std::wstring& to) {
    const std::shared_ptr<File> moved = The().files.at(from);
    Unname(from);
    Unname(to);
    The().files[to] = moved;
    NameChanged(to);
}

}  // namespace

namespace fakesys {

void Reset() { The() = System{}; }

void SetSession(std::uint32_t session) { The().session = session; }

void HeldByAnother(const std::wstring& name, std::uint32_t error) {
    const std::wstring key = InNamespace(name);
    The().heldByAnother[key] = error;
    if (error == sys::kErrorAlreadyExists) {
        auto object = std::make_shared<Object>();
        object->name = key;
        The().names[key] = object;
        The().othersObjects.push_back(object);
    }
}

std::vector<std::wstring> NamesAsked() { return The().asked; }

sys::Handle StopWhenIdle() {
    auto object = std::make_shared<Object>();
    object->manualReset = true;
    The().idleEvent = NewHandle(Entry{object, nullptr, nullptr});
    return The().idleEvent;
}

void StartProcess(std::uint32_t id, const std::wstring& imagePath) {
    auto process = std::make_shared<Process>();
    process->id = id;
    process->image = imagePath;
    The().running[id] = process;
    The().processes[id] = process;
}

void EndProcess(std::uint32_t id) {
    const auto running = The().running.find(id);
    if (running != The().running.end()) {
        running->second->ended = true;
        The().running.erase(running);  // gone once no handle holds it
    }
}

size_t HandlesTo(std::uint32_t id) {
    return static_cast<size_t>(
        std::count_if(The().handles.begin(), The().handles.end(), [id](const auto& handle) {
            return handle.second.process != nullptr && handle.second.process->id == id;
        }));
}

void AddWriter(std::uint32_t id, const std::wstring& imagePath, std::vector<std::string> messages,
               const std::wstring& prefix) {
    StartProcess(id, imagePath);
    The().writers.push_back(
        Writer{id, prefix, std::deque<std::string>(messages.begin(), messages.end())});
}

void SetFreeSpace(std::uint64_t bytes) { The().capacity = UsedSpace() + bytes; }

std::string Content(const std::wstring& path) {
    const auto file = The().files.find(path);
    return file == The().files.end() ? std::string() : file->second->bytes;
}

void Delete(const std::wstring& path) {
    Unname(path);
    Record("deleted " + Narrow(path));
}

void DeleteLeavingItPending(const std::wstring& path) {
    const auto file = The().files.find(path);
    if (file == The().files.end()) {
        return;
    }
    const bool held =
        std::any_of(The().handles.begin(), The().handles.end(),
                    [&](const auto& handle) { return handle.second.file == file->second; });
    if (held) {
        file->second->deletePending = true;
    } else {
        Unname(path);
    }
    Record("deleted " + Narrow(path) + (held ? ", pending" : ""));
}

void Rename(const std::wstring& from, const std::wstring& to) {
    if (Movable(from)) {
        Move(from, to);
    }
    Record("renamed " + Narrow(from) + " to " + Narrow(to));
}

void Put(const std::wstring& path, const std::string& bytes) {
    MakeFile(path, bytes);
    Record("put " + Narrow(path));
}

bool RemoveDirectory(const std::wstring& directory) {
    for (const auto& named : The().files) {
        if (DirectoryOf(named.first) == directory) {
            return false;  // ERROR_DIR_NOT_EMPTY
        }
    }
    The().removedDirectories.insert(directory);
    for (sys::DirectoryWatch* watch : The().watches) {
        if (watch->directory == directory) {
            watch->changed = true;
        }
    }
    Record("removed " + Narrow(directory));
    return true;
}

void MakeDirectory(const std::wstring& directory) {
    The().removedDirectories.erase(directory);
    Record("made " + Narrow(directory));
}

void LetTimePass(std::uint64_t milliseconds) { The().clock += milliseconds; }

std::uint64_t CreationTime(const std::wstring& path) {
    const auto file = The().files.find(path);
    return file == The().files.end() ? 0 : file->second->created;
}

size_t FileHandles() {
    return static_cast<size_t>(
        std::count_if(The().handles.begin(), The().handles.end(),
                      [](const auto& handle) { return handle.second.file != nullptr; }));
}

void StandardOutputToFile() { The().standardOutputOnVolume = true; }

void StandardOutputReaderGone() { The().standardOutputReaderGone = true; }

std::string StandardOutputText() { return The().standardOutput->bytes; }

std::vector<std::string> Transcript() { return The().transcript; }

}  // namespace fakesys

namespace sys {

Handle CreateSharedMemory(const std::wstring& name, std::uint32_t size, std::uint32_t& error) {
    return CreateNamed(name, Object::Mapping, size, error);
}

const char* MapForReading(Handle mapping, std::uint32_t size, std::uint32_t& error) {
    Entry* entry = Find(mapping);
    if (entry == nullptr || entry->object == nullptr || entry->object->kind != Object::Mapping ||
        entry->object->memory.size() < size) {
        error = kErrorAccessDenied;
        return nullptr;
    }
    return entry->object->memory.data();
}

void Unmap(const char*) {}

Handle CreateNamedEvent(const std::wstring& name, std::uint32_t& error) {
    return CreateNamed(name, Object::Event, 0, error);
}

void Signal(Handle event) {
    Entry* entry = Find(event);
    if (entry == nullptr || entry->object == nullptr) {
        return;
    }
    entry->object->signalled = true;
    const std::wstring& name = entry->object->name;
    Record("SetEvent " + (name.empty() ? std::string("(unnamed)") : Narrow(name)));
    const std::wstring ready = dbwin::kBufferReady;
    if (name.size() >= ready.size() &&
        name.compare(name.size() - ready.size(), ready.size(), ready) == 0) {
        LetAWriterIn(name.substr(0, name.size() - ready.size()));
    }
}

std::uint32_t WaitForEither(Handle first, Handle second, std::uint32_t& error) {
    error = 0;
    for (int round = 0; round < 2; ++round) {
        // Writers that came while the buffer was free take it now.
        std::set<std::wstring> prefixes;
        for (const Writer& writer : The().writers) {
            prefixes.insert(writer.prefix);
        }
        for (const std::wstring& prefix : prefixes) {
            LetAWriterIn(prefix);
        }
        if (TakeSignal(first)) {
            return 0;
        }
        if (TakeSignal(second)) {
            return 1;
        }
        if (The().idleEvent == nullptr) {
            break;
        }
        Record("idle");
        Signal(The().idleEvent);
    }
    // Nothing would ever wake this wait: a test that forgot to end it.
    error = ::kErrorInvalidParameter;
    return kWaitFailed;
}

void Close(Handle handle) {
    if (reinterpret_cast<std::uintptr_t>(handle) == kStandardOutput) {
        return;
    }
    const auto closed = The().handles.find(reinterpret_cast<std::uintptr_t>(handle));
    if (closed == The().handles.end()) {
        return;
    }
    const std::shared_ptr<File> file = closed->second.file;
    The().handles.erase(closed);
    // The last handle of a file whose delete is pending: now its name goes.
    if (file != nullptr && file->deletePending &&
        std::none_of(The().handles.begin(), The().handles.end(),
                     [&](const auto& other) { return other.second.file == file; })) {
        for (const auto& named : The().files) {
            if (named.second == file) {
                Unname(named.first);
                break;
            }
        }
    }
}

bool SessionOfThisProcess(std::uint32_t& session) {
    session = The().session;
    return true;
}

std::wstring ErrorText(std::uint32_t error) {
    return error == kErrorAccessDenied ? L"Access is denied.\r\n" : L"";
}

// Ordinal, ignoring case: the fake knows the ASCII letters only.
bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b) {
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](wchar_t x, wchar_t y) { return upper(x) == upper(y); });
}

Handle OpenProcessToWatch(std::uint32_t processId) {
    Record("OpenProcess " + std::to_string(processId));
    const auto known = The().processes.find(processId);
    std::shared_ptr<Process> process =
        known == The().processes.end() ? nullptr : known->second.lock();
    return process == nullptr ? nullptr : NewHandle(Entry{nullptr, process, nullptr});
}

bool ImagePath(Handle process, std::wstring& path) {
    Entry* entry = Find(process);
    if (entry == nullptr || entry->process == nullptr) {
        return false;
    }
    path = entry->process->image;
    return true;
}

bool HasEnded(Handle process) {
    Entry* entry = Find(process);
    return entry != nullptr && entry->process != nullptr && entry->process->ended;
}

Handle OpenFileToAppend(const std::wstring& path, std::uint32_t& error) {
    if (The().removedDirectories.count(DirectoryOf(path)) != 0) {
        error = ::kErrorPathNotFound;
        return nullptr;
    }
    const auto named = The().files.find(path);
    if (named != The().files.end() && named->second->deletePending) {
        error = kErrorAccessDenied;
        return nullptr;
    }
    std::shared_ptr<File> file = named == The().files.end() ? nullptr : named->second;
    if (file == nullptr) {
        file = MakeFile(path, "");
        Record("created " + Narrow(path));
    }
    error = 0;
    return NewHandle(Entry{nullptr, nullptr, file});
}

Handle OpenFileToIdentify(const std::wstring& path) {
    Record("identifies " + Narrow(path));
    const auto file = The().files.find(path);
    return file == The().files.end() || file->second->deletePending
               ? nullptr
               : NewHandle(Entry{nullptr, nullptr, file->second});
}

bool IdentifyFile(Handle file, FileIdentity& identity) {
    Entry* entry = Find(file);
    if (entry == nullptr || entry->file == nullptr) {
        return false;
    }
    identity.volume = 0x1234ABCD;
    identity.index = entry->file->index;
    return true;
}

bool NamesAFile(const std::wstring& path) {
    const auto file = The().files.find(path);
    return file != The().files.end() && !file->second->deletePending;
}

Watch WatchNames(const std::wstring& directory) {
    if (The().removedDirectories.count(directory) != 0) {
        return nullptr;
    }
    auto* watch = new DirectoryWatch{directory, false};
    The().watches.insert(watch);
    return watch;
}

bool NamesChanged(Watch watch) { return watch->changed; }

void StopWatching(Watch watch) {
    The().watches.erase(watch);
    delete watch;
}

bool SizeOfFile(Handle file, std::uint64_t& size) {
    Entry* entry = Find(file);
    if (entry == nullptr || entry->file == nullptr) {
        return false;
    }
    size = entry->file->bytes.size();
    return true;
}

bool WriteAtEnd(Handle file, const char* data, std::uint32_t size, std::uint32_t& written) {
    Entry* entry = Find(file);
    written = 0;
    if (entry == nullptr || entry->file == nullptr) {
        return false;
    }
    return AppendWhatFits(*entry->file, data, size, written);
}

bool TruncateFile(Handle file, std::uint64_t size) {
    Entry* entry = Find(file);
    if (entry == nullptr || entry->file == nullptr || size > entry->file->bytes.size()) {
        return false;
    }
    entry->file->bytes.resize(static_cast<size_t>(size));
    return true;
}

bool MoveReplacing(const std::wstring& from, const std::wstring& to) {
    if (!Movable(from)) {
        return false;
    }
    Move(from, to);
    Record("moved " + Narrow(from) + " to " + Narrow(to));
    return true;
}

Handle StandardOutput() { return reinterpret_cast<Handle>(kStandardOutput); }

bool WriteSome(Handle handle, const char* data, std::uint32_t size, std::uint32_t& written) {
    written = 0;
    // ERROR_INVALID_HANDLE; ERROR_NO_DATA, as a pipe whose reader has gone says.
    if (reinterpret_cast<std::uintptr_t>(handle) != kStandardOutput ||
        The().standardOutputReaderGone) {
        return false;
    }
    if (The().standardOutputOnVolume) {
        return AppendWhatFits(*The().standardOutput, data, size, written);
    }
    The().standardOutput->bytes.append(data, size);
    written = size;
    return true;
}

LocalTime LocalNow() {
    // A millisecond further at each call, so that lines can be told apart.
    return LocalTime{2026, 12, 30, 10, 42, 7, The().millisecond++};
}

}  // namespace sys
