#include "viewer/core/SysFiles.h"

#include <windows.h>

#include <memory>

namespace sys {

Handle OpenFileToAppend(const std::wstring& path, std::uint32_t& error) {
    const HANDLE file =
        CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return nullptr;
    }
    error = 0;
    return file;
}

Handle OpenFileToIdentify(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    return file == INVALID_HANDLE_VALUE ? nullptr : file;
}

bool IdentifyFile(Handle file, FileIdentity& identity) {
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!GetFileInformationByHandle(file, &information)) {
        return false;
    }
    identity.volume = information.dwVolumeSerialNumber;
    identity.index = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    return true;
}

bool FileSize(Handle file, std::uint64_t& size) {
    LARGE_INTEGER large = {};
    if (!GetFileSizeEx(file, &large)) {
        return false;
    }
    size = static_cast<std::uint64_t>(large.QuadPart);
    return true;
}

bool NamesAFile(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA attributes = {};
    return GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes) != FALSE;
}

}  // namespace sys

struct sys::DirectoryWatch {
    HANDLE directory = INVALID_HANDLE_VALUE;
    OVERLAPPED overlapped = {};
    DWORD changes[256] = {};  // what changed is not read: that something did is enough
};

namespace sys {

Watch WatchNames(const std::wstring& directory) {
    auto watch = std::make_unique<DirectoryWatch>();
    watch->directory =
        CreateFileW(directory.c_str(), FILE_LIST_DIRECTORY,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    if (watch->directory == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    if (!ReadDirectoryChangesW(watch->directory, watch->changes, sizeof(watch->changes), FALSE,
                               FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME, nullptr,
                               &watch->overlapped, nullptr)) {
        CloseHandle(watch->directory);
        return nullptr;
    }
    return watch.release();
}

bool NamesChanged(Watch watch) { return HasOverlappedIoCompleted(&watch->overlapped); }

void StopWatching(Watch watch) {
    CancelIoEx(watch->directory, &watch->overlapped);
    DWORD size = 0;
    GetOverlappedResult(watch->directory, &watch->overlapped, &size, TRUE);
    CloseHandle(watch->directory);
    delete watch;
}

bool Truncate(Handle file, std::uint64_t size) {
    const HANDLE writable =
        ReOpenFile(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0);
    if (writable == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER at = {};
    at.QuadPart = static_cast<LONGLONG>(size);
    const bool cut = SetFilePointerEx(writable, at, nullptr, FILE_BEGIN) && SetEndOfFile(writable);
    CloseHandle(writable);
    return cut;
}

bool MoveReplacing(const std::wstring& from, const std::wstring& to) {
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

Handle StandardOutput() { return GetStdHandle(STD_OUTPUT_HANDLE); }

bool WriteSome(Handle handle, const char* data, std::uint32_t size, std::uint32_t& written) {
    DWORD done = 0;
    const BOOL ok = WriteFile(handle, data, size, &done, nullptr);
    written = done;
    return ok != FALSE;
}

}  // namespace sys
