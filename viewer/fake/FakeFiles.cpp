/*
 * Keeps a small file system in memory: names lead to shared File objects, and handles hold the
 * same objects, so a file outlives its name while a handle is open. The functions of fakesys and
 * sys take the lock and then use the helpers above them, which take none. Names are made and lost
 * through MakeFile, Unname and Move, which also mark the watches on the directory. Writes to files
 * draw on one shared capacity, which SetFreeSpace sets.
 */
#include "FakeFiles.h"

#include <algorithm>

#include "FakeState.h"
#include "viewer/core/SysFiles.h"

using namespace fake;

namespace {

// The error of a file in a removed directory.
constexpr std::uint32_t kErrorPathNotFound = 3;  // ERROR_PATH_NOT_FOUND

// Windows keeps a file's creation time for a file made under its name within 15 s of it
// losing that name (tunnelling, the default of 15 s).
constexpr std::uint64_t kTunnellingMs = 15000;

// The bytes of every file that has a name or an open handle, each file counted once however many
// lead to it. A deleted file that is still open therefore keeps its space until its last handle
// goes.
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
    // With a capacity of 100 and 95 used, a write of 8 appends 5 and returns false. The comparison
    // keeps the unsigned subtraction from wrapping when more than the capacity is in use.
    const std::uint64_t room = The().capacity > used ? The().capacity - used : 0;
    written = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, room));
    file.bytes.append(data, written);
    return written == size;
}

// The separator stays on: "logs\a.txt" gives "logs\", and a bare name gives ".". Paths are
// compared as text, so a directory to watch, remove or make must be spelled the same way.
std::wstring DirectoryOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? L"." : path.substr(0, separator + 1);
}

void NameChanged(const std::wstring& path) {
    for (sys::DirectoryWatch* watch : The().watches) {
        if (watch->directory == DirectoryOf(path)) {
            // Nothing sets this back: once changed, a watch stays so until it is stopped, and a
            // new one is needed to see the next change.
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
    // Remembers the creation time and the moment the name was lost, for MakeFile to pass on to a
    // successor.
    The().freed[path] = Freed{file->second->created, The().clock};
    The().files.erase(file);
    NameChanged(path);
}

std::shared_ptr<File> MakeFile(const std::wstring& path, const std::string& bytes) {
    // A file already under this name loses it but lives on for its open handles. Its creation time
    // has just been noted, so the new file takes it over.
    Unname(path);
    auto file = std::make_shared<File>();
    file->index = The().nextFileIndex++;
    // The clock counts ms, and each adds 10000, as in a FILETIME's units of 100 ns.
    file->created = 0x01DB5A0000000000 + The().clock * 10000;
    const auto freed = The().freed.find(path);
    // A name lost at 1000 and made again at 16000 keeps the old creation time; at 16001 it gets a
    // new one.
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

// The caller checks Movable first, since at() throws for a name without a file. The File object
// itself moves, so its index, its creation time and its open handles stay with it.
void Move(const std::wstring& from, const std::wstring& to) {
    // A copy of the pointer, not a reference: Unname erases the map's entry, which may be the last
    // other owner.
    const std::shared_ptr<File> moved = The().files.at(from);
    Unname(from);
    Unname(to);
    The().files[to] = moved;
    NameChanged(to);
}

}  // namespace

// Completes a pending delete once no handle leads to the file. The closed handle's entry must be
// gone from the table before this call, or it would itself count as one still open. Takes no lock.
void fake::ClosedFile(const std::shared_ptr<File>& file) {
    if (!file->deletePending ||
        std::any_of(The().handles.begin(), The().handles.end(),
                    [&](const auto& other) { return other.second.file == file; })) {
        return;
    }
    for (const auto& named : The().files) {
        if (named.second == file) {
            Unname(named.first);
            return;
        }
    }
}

namespace fakesys {

void SetFreeSpace(std::uint64_t bytes) {
    const auto lock = fake::Lock();
    // Free space is relative to what is used now: with 300 bytes used, 50 free makes a capacity of
    // 350.
    The().capacity = UsedSpace() + bytes;
}

std::string Content(const std::wstring& path) {
    const auto lock = fake::Lock();
    const auto file = The().files.find(path);
    return file == The().files.end() ? std::string() : file->second->bytes;
}

void Delete(const std::wstring& path) {
    const auto lock = fake::Lock();
    Unname(path);
    Record("deleted " + Narrow(path));
}

void DeleteLeavingItPending(const std::wstring& path) {
    const auto lock = fake::Lock();
    const auto file = The().files.find(path);
    if (file == The().files.end()) {
        return;
    }
    const bool held =
        std::any_of(The().handles.begin(), The().handles.end(),
                    [&](const auto& handle) { return handle.second.file == file->second; });
    if (held) {
        // The name stays in the table, so the file can be neither opened nor replaced by
        // OpenFileToAppend until ClosedFile takes the name away.
        file->second->deletePending = true;
    } else {
        Unname(path);
    }
    Record("deleted " + Narrow(path) + (held ? ", pending" : ""));
}

void Rename(const std::wstring& from, const std::wstring& to) {
    const auto lock = fake::Lock();
    if (Movable(from)) {
        Move(from, to);
    }
    Record("renamed " + Narrow(from) + " to " + Narrow(to));
}

void Put(const std::wstring& path, const std::string& bytes) {
    const auto lock = fake::Lock();
    MakeFile(path, bytes);
    Record("put " + Narrow(path));
}

bool RemoveDirectory(const std::wstring& directory) {
    const auto lock = fake::Lock();
    for (const auto& named : The().files) {
        if (DirectoryOf(named.first) == directory) {
            return false;  // ERROR_DIR_NOT_EMPTY
        }
    }
    The().removedDirectories.insert(directory);
    // The removal of the directory itself also marks its watches, although no name in it changed.
    for (sys::DirectoryWatch* watch : The().watches) {
        if (watch->directory == directory) {
            watch->changed = true;
        }
    }
    Record("removed " + Narrow(directory));
    return true;
}

void MakeDirectory(const std::wstring& directory) {
    const auto lock = fake::Lock();
    The().removedDirectories.erase(directory);
    Record("made " + Narrow(directory));
}

std::uint64_t CreationTime(const std::wstring& path) {
    const auto lock = fake::Lock();
    const auto file = The().files.find(path);
    return file == The().files.end() ? 0 : file->second->created;
}

// Counts handles, not files: one file opened twice counts as 2. Standard output has no entry here.
size_t FileHandles() {
    const auto lock = fake::Lock();
    return static_cast<size_t>(
        std::count_if(The().handles.begin(), The().handles.end(),
                      [](const auto& handle) { return handle.second.file != nullptr; }));
}

void StandardOutputToFile() {
    const auto lock = fake::Lock();
    // From now on standard output shares the volume's capacity, and what it already holds counts
    // as used.
    The().standardOutputOnVolume = true;
}

void StandardOutputReaderGone() {
    const auto lock = fake::Lock();
    The().standardOutputReaderGone = true;
}

std::string StandardOutputText() {
    const auto lock = fake::Lock();
    return The().standardOutput->bytes;
}

}  // namespace fakesys

namespace sys {

Handle OpenFileToAppend(const std::wstring& path, std::uint32_t& error) {
    const auto lock = fake::Lock();
    if (The().removedDirectories.count(DirectoryOf(path)) != 0) {
        error = kErrorPathNotFound;
        return nullptr;
    }
    const auto named = The().files.find(path);
    // A file whose delete is pending still holds its name, so it can be neither opened nor made
    // anew.
    if (named != The().files.end() && named->second->deletePending) {
        error = kErrorAccessDenied;
        return nullptr;
    }
    // An existing file is shared, not copied: every handle to it appends to the same bytes.
    std::shared_ptr<File> file = named == The().files.end() ? nullptr : named->second;
    if (file == nullptr) {
        file = MakeFile(path, "");
        Record("created " + Narrow(path));
    }
    error = 0;
    return NewHandle(Entry{nullptr, nullptr, file});
}

Handle OpenFileToIdentify(const std::wstring& path) {
    const auto lock = fake::Lock();
    // Recorded before the lookup, so a test can count attempts that find nothing too.
    Record("identifies " + Narrow(path));
    const auto file = The().files.find(path);
    return file == The().files.end() || file->second->deletePending
               ? nullptr
               : NewHandle(Entry{nullptr, nullptr, file->second});
}

bool IdentifyFile(Handle file, FileIdentity& identity) {
    const auto lock = fake::Lock();
    Entry* entry = Find(file);
    if (entry == nullptr || entry->file == nullptr) {
        return false;
    }
    identity.volume = 0x1234ABCD;
    // The index comes from MakeFile and survives a move, whereas a new file under an old name gets
    // another. That is how a caller tells a replaced file from its own.
    identity.index = entry->file->index;
    return true;
}

bool NamesAFile(const std::wstring& path) {
    const auto lock = fake::Lock();
    const auto file = The().files.find(path);
    return file != The().files.end() && !file->second->deletePending;
}

Watch WatchNames(const std::wstring& directory) {
    const auto lock = fake::Lock();
    if (The().removedDirectories.count(directory) != 0) {
        return nullptr;
    }
    // The caller owns the watch until StopWatching deletes it; changes made before this point are
    // not reported.
    auto* watch = new DirectoryWatch{directory, false};
    The().watches.insert(watch);
    return watch;
}

bool NamesChanged(Watch watch) {
    const auto lock = fake::Lock();
    return watch->changed;
}

void StopWatching(Watch watch) {
    const auto lock = fake::Lock();
    // Taken out of the set before it is deleted, as NameChanged writes to every watch in the set.
    The().watches.erase(watch);
    delete watch;
}

bool FileSize(Handle file, std::uint64_t& size) {
    const auto lock = fake::Lock();
    Entry* entry = Find(file);
    if (entry == nullptr || entry->file == nullptr) {
        return false;
    }
    size = entry->file->bytes.size();
    return true;
}

bool Truncate(Handle file, std::uint64_t size) {
    const auto lock = fake::Lock();
    Entry* entry = Find(file);
    // Only cuts: a size beyond the end is refused, and the file is left as it was.
    if (entry == nullptr || entry->file == nullptr || size > entry->file->bytes.size()) {
        return false;
    }
    entry->file->bytes.resize(static_cast<size_t>(size));
    return true;
}

bool MoveReplacing(const std::wstring& from, const std::wstring& to) {
    const auto lock = fake::Lock();
    if (!Movable(from)) {
        return false;
    }
    Move(from, to);
    // Only a move that took place is recorded, whereas Rename records its attempt either way.
    Record("moved " + Narrow(from) + " to " + Narrow(to));
    return true;
}

Handle StandardOutput() {
    const auto lock = fake::Lock();
    return reinterpret_cast<Handle>(kStandardOutput);
}

bool WriteSome(Handle handle, const char* data, std::uint32_t size, std::uint32_t& written) {
    const auto lock = fake::Lock();
    written = 0;
    // Every file handle is one opened to append.
    if (Entry* entry = Find(handle); entry != nullptr && entry->file != nullptr) {
        return AppendWhatFits(*entry->file, data, size, written);
    }
    // ERROR_INVALID_HANDLE; ERROR_NO_DATA, as a pipe whose reader has gone says.
    if (reinterpret_cast<std::uintptr_t>(handle) != kStandardOutput ||
        The().standardOutputReaderGone) {
        return false;
    }
    if (The().standardOutputOnVolume) {
        // On the volume, a full disk can cut the output short; otherwise standard output takes
        // everything and ignores the capacity.
        return AppendWhatFits(*The().standardOutput, data, size, written);
    }
    The().standardOutput->bytes.append(data, size);
    written = size;
    return true;
}

}  // namespace sys
