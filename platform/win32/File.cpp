#include "platform/File.h"

#include <windows.h>

namespace platform {

static_assert(kFileTypeUnknown == FILE_TYPE_UNKNOWN);
static_assert(kFileTypeDisk == FILE_TYPE_DISK);
static_assert(kFileTypeChar == FILE_TYPE_CHAR);
static_assert(kFileTypePipe == FILE_TYPE_PIPE);

namespace {

OVERLAPPED At(std::uint64_t offset) {
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

DWORD Low(std::uint64_t value) { return static_cast<DWORD>(value & 0xFFFFFFFF); }
DWORD High(std::uint64_t value) { return static_cast<DWORD>(value >> 32); }

}  // namespace

FileHandle OpenFileForWriting(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

bool CloseFile(FileHandle file) { return CloseHandle(file) != FALSE; }

std::uint32_t FileType(FileHandle file) { return GetFileType(file); }

RangeLock TryLockRange(FileHandle file, std::uint64_t offset, std::uint64_t length) {
    OVERLAPPED at = At(offset);
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, Low(length),
                   High(length), &at)) {
        return RangeLock::Taken;
    }
    return GetLastError() == ERROR_LOCK_VIOLATION ? RangeLock::HeldElsewhere
                                                  : RangeLock::Unsupported;
}

void UnlockRange(FileHandle file, std::uint64_t offset, std::uint64_t length) {
    OVERLAPPED at = At(offset);
    UnlockFileEx(file, 0, Low(length), High(length), &at);
}

bool FileSize(FileHandle file, std::uint64_t& size) {
    LARGE_INTEGER value = {};
    if (!GetFileSizeEx(file, &value)) {
        return false;
    }
    size = static_cast<std::uint64_t>(value.QuadPart);
    return true;
}

bool WriteAtEnd(FileHandle file, const char* data, std::uint32_t size, std::uint32_t& written) {
    OVERLAPPED end = At(0xFFFFFFFFFFFFFFFFull);
    DWORD count = 0;
    const bool ok = WriteFile(file, data, size, &count, &end) != FALSE;
    written = count;
    return ok && count == size;
}

bool Truncate(FileHandle file, std::uint64_t size) {
    LARGE_INTEGER at = {};
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
}

}  // namespace platform
