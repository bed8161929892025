#include <algorithm>
#include <cstdint>
#include <new>

#include "FakePlatform.h"
#include "platform/File.h"

namespace platform {

using fake::Get;

namespace {

struct OpenFile {
    std::wstring path;
};

fake::File& FileOf(FileHandle handle) { return Get().files[static_cast<OpenFile*>(handle)->path]; }

// The end of a range, saturated: a lock over the whole file reaches the last offset.
std::uint64_t End(std::uint64_t offset, std::uint64_t length) {
    return length > UINT64_MAX - offset ? UINT64_MAX : offset + length;
}

bool Overlap(std::uint64_t offset, std::uint64_t length, const fake::RangeLockHeld& lock) {
    return offset < End(lock.offset, lock.length) && lock.offset < End(offset, length);
}

}  // namespace

FileHandle OpenFileForWriting(const std::wstring& path) {
    if (Get().exhaustMemoryOnAppend) {
        throw std::bad_alloc();
    }
    if (Get().refuseFileOpen) {
        return nullptr;
    }
    Get().files[path];  // OPEN_ALWAYS
    ++Get().openFiles;
    return new OpenFile{path};
}

bool CloseFile(FileHandle file) {
    auto& locks = FileOf(file).locks;
    for (auto lock = locks.begin(); lock != locks.end();) {
        if (lock->handle == file) {
            ++Get().locksLeftAtClose;
            lock = locks.erase(lock);
        } else {
            ++lock;
        }
    }
    --Get().openFiles;
    delete static_cast<OpenFile*>(file);
    return true;
}

std::uint32_t FileType(FileHandle file) { return FileOf(file).type; }

RangeLock TryLockRange(FileHandle file, std::uint64_t offset, std::uint64_t length) {
    fake::File& target = FileOf(file);
    if (Get().locksUnsupported || target.type != kFileTypeDisk) {
        return RangeLock::Unsupported;
    }
    // As Windows: an exclusive lock overlaps no other lock, not even one of the same handle.
    for (const fake::RangeLockHeld& lock : target.locks) {
        if (Overlap(offset, length, lock)) {
            return RangeLock::HeldElsewhere;
        }
    }
    target.locks.push_back({file, offset, length});
    return RangeLock::Taken;
}

void UnlockRange(FileHandle file, std::uint64_t offset, std::uint64_t length) {
    auto& locks = FileOf(file).locks;
    for (auto lock = locks.begin(); lock != locks.end(); ++lock) {
        if (lock->handle == file && lock->offset == offset && lock->length == length) {
            locks.erase(lock);
            return;
        }
    }
}

bool FileSize(FileHandle file, std::uint64_t& size) {
    size = FileOf(file).bytes.size();
    return true;
}

bool WriteAtEnd(FileHandle file, const char* data, std::uint32_t size, std::uint32_t& written) {
    if (Get().onWrite) {
        Get().onWrite();
    }
    written = 0;
    fake::File& target = FileOf(file);
    for (const fake::RangeLockHeld& lock : target.locks) {
        if (lock.handle != file && Overlap(target.bytes.size(), size, lock)) {
            return false;  // ERROR_LOCK_VIOLATION, nothing written
        }
    }
    const std::uint64_t room = Get().diskFree.value_or(UINT64_MAX);
    written = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, room));
    target.bytes.append(data, written);
    if (Get().diskFree) {
        *Get().diskFree -= written;
    }
    if (written < size) {
        return false;  // ERROR_DISK_FULL
    }
    // The transcript holds whole appends; one that stopped part-way shows in the file alone.
    fake::Record(fake::Channel::Log, std::string(data, size), static_cast<OpenFile*>(file)->path);
    return true;
}

bool Truncate(FileHandle file, std::uint64_t size) {
    std::string& bytes = FileOf(file).bytes;
    if (Get().diskFree) {
        *Get().diskFree += bytes.size() - std::min<std::uint64_t>(size, bytes.size());
    }
    bytes.resize(size);
    return true;
}

}  // namespace platform
