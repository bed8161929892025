#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Thin wrappers of the Win32 file calls that the log writer builds its appends from. A FileHandle
// is a Win32 HANDLE; null stands for INVALID_HANDLE_VALUE.
using FileHandle = void*;

constexpr std::uint32_t kFileTypeUnknown = 0x0000;  // FILE_TYPE_UNKNOWN
constexpr std::uint32_t kFileTypeDisk = 0x0001;     // FILE_TYPE_DISK
constexpr std::uint32_t kFileTypeChar = 0x0002;     // FILE_TYPE_CHAR
constexpr std::uint32_t kFileTypePipe = 0x0003;     // FILE_TYPE_PIPE

// CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
// FILE_ATTRIBUTE_NORMAL, nullptr): others may read and write the file while it is open; a missing
// file is created, a missing directory is not. Null when it cannot be opened.
FileHandle OpenFileForWriting(const std::wstring& path);
bool CloseFile(FileHandle file);  // CloseHandle

std::uint32_t FileType(FileHandle file);  // GetFileType

enum class RangeLock {
    Taken,
    HeldElsewhere,  // ERROR_LOCK_VIOLATION: another handle holds an overlapping lock
    Unsupported,    // any other error: the file or its file system takes no byte-range locks
};
// LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, length, at offset)
RangeLock TryLockRange(FileHandle file, std::uint64_t offset, std::uint64_t length);
void UnlockRange(FileHandle file, std::uint64_t offset, std::uint64_t length);  // UnlockFileEx

bool FileSize(FileHandle file, std::uint64_t& size);  // GetFileSizeEx
// WriteFile at the end of the file as it is at that moment (offset 0xFFFFFFFF:0xFFFFFFFF). True
// when all size bytes were written; written says how many were, also when the write stopped
// part-way.
bool WriteAtEnd(FileHandle file, const char* data, std::uint32_t size, std::uint32_t& written);
// SetFilePointerEx to size, then SetEndOfFile.
bool Truncate(FileHandle file, std::uint64_t size);

}  // namespace platform
