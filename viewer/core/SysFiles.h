#pragma once

// The thin calls through which the listener writes its output (see SysObjects.h).
#include <cstdint>
#include <string>

#include "SysObjects.h"

namespace sys {

// CreateFileW(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ |
// FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr):
// every write goes to the end, also after another handle's; readers may read it, and it may be
// renamed or deleted while open. Null with the error.
Handle OpenFileToAppend(const std::wstring& path, std::uint32_t& error);
// CreateFileW(path, FILE_READ_ATTRIBUTES, all sharing, nullptr, OPEN_EXISTING, 0, nullptr): null
// when the path names no file that can be opened.
Handle OpenFileToIdentify(const std::wstring& path);

// GetFileInformationByHandle: the volume's serial number and the file's index on it, which name
// one file however it is renamed, and no other file while it exists.
struct FileIdentity {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FileIdentity& other) const {
        return volume == other.volume && index == other.index;
    }
};
bool IdentifyFile(Handle file, FileIdentity& identity);

bool FileSize(Handle file, std::uint64_t& size);  // GetFileSizeEx
// GetFileAttributesExW(path, GetFileExInfoStandard) succeeds: false when the path names no file,
// or one whose delete waits for its last handle to close.
bool NamesAFile(const std::wstring& path);

// A watch on the names in one directory: CreateFileW(directory, FILE_LIST_DIRECTORY, all sharing,
// nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr), then
// ReadDirectoryChangesW(FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME), overlapped.
// Null when either is refused.
using Watch = struct DirectoryWatch*;
Watch WatchNames(const std::wstring& directory);
// HasOverlappedIoCompleted, a look at memory without a call: a name in the directory was made,
// removed or renamed since the watch began (or the directory itself went).
bool NamesChanged(Watch watch);
// CancelIoEx, GetOverlappedResult (waiting for the cancel), CloseHandle.
void StopWatching(Watch watch);

// ReOpenFile(file, GENERIC_WRITE, all sharing, 0), SetFilePointerEx to size, SetEndOfFile,
// CloseHandle: a handle opened to append cannot cut its file back itself.
bool Truncate(Handle file, std::uint64_t size);
// MoveFileExW(from, to, MOVEFILE_REPLACE_EXISTING)
bool MoveReplacing(const std::wstring& from, const std::wstring& to);

Handle StandardOutput();  // GetStdHandle(STD_OUTPUT_HANDLE)
// WriteFile(handle, data, size, &written, nullptr): false when refused; written says how many
// bytes were taken, also by a write that stopped part-way (a full disk).
bool WriteSome(Handle handle, const char* data, std::uint32_t size, std::uint32_t& written);

}  // namespace sys
