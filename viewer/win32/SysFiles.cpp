#include "SysFiles.h"

#include <windows.h>

namespace sys {

Handle OpenFileToAppend(const std::wstring& path, std::uint32_t& error) {
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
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
    identity.created = (std::uint64_t{information.ftCreationTime.dwHighDateTime} << 32) |
                       information.ftCreationTime.dwLowDateTime;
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

bool LookAtPath(const std::wstring& path, std::uint64_t& size, std::uint64_t& created) {
    WIN32_FILE_ATTRIBUTE_DATA attributes = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &attributes)) {
        return false;
    }
    size = (std::uint64_t{attributes.nFileSizeHigh} << 32) | attributes.nFileSizeLow;
    created = (std::uint64_t{attributes.ftCreationTime.dwHighDateTime} << 32) |
              attributes.ftCreationTime.dwLowDateTime;
    return true;
}

bool WriteAtEnd(Handle file, const char* data, std::uint32_t size, std::uint32_t& written) {
    OVERLAPPED atEnd = {};
    atEnd.Offset = 0xFFFFFFFF;
    atEnd.OffsetHigh = 0xFFFFFFFF;
    DWORD done = 0;
    const BOOL ok = WriteFile(file, data, size, &done, &atEnd);
    written = done;
    return ok && done == size;
}

bool Truncate(Handle file, std::uint64_t size) {
    LARGE_INTEGER at = {};
    at.QuadPart = static_cast<LONGLONG>(size);
    return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) && SetEndOfFile(file);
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
