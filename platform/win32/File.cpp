#include "platform/File.h"

#include <windows.h>

namespace platform {
namespace {

// Writers in several processes take turns through a byte-range lock on one byte far beyond any
// data, so that seeking to the end and writing is one step for each of them, while readers of
// the file are never blocked.
constexpr DWORD kTurnOffsetLow = 0xFFFFFFFE;
constexpr DWORD kTurnOffsetHigh = 0x7FFFFFFF;

// Text mode, done here so that the whole text goes out in one write.
std::string WithCrLfLineEnds(const std::string& bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 32 + 2);
    for (const char c : bytes) {
        if (c == '\n') {
            text += '\r';
        }
        text += c;
    }
    return text;
}

bool AppendAtEnd(HANDLE file, const std::string& text) {
    OVERLAPPED turn = {};
    turn.Offset = kTurnOffsetLow;
    turn.OffsetHigh = kTurnOffsetHigh;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &turn)) {
        return false;
    }
    DWORD written = 0;
    const LARGE_INTEGER none = {};
    const bool complete =
        SetFilePointerEx(file, none, nullptr, FILE_END) &&
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
        written == text.size();
    UnlockFileEx(file, 0, 1, 0, &turn);
    return complete;
}

}  // namespace

bool AppendToTextFile(const std::wstring& path, const std::string& bytes) {
    // Composed before the file is opened, so that the file is open for the write only.
    const std::string text = WithCrLfLineEnds(bytes);
    // Sharing as _SH_DENYNO: others may read and write the file while it is open.
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool complete = AppendAtEnd(file, text);
    const bool closed = CloseHandle(file) != FALSE;
    return complete && closed;
}

}  // namespace platform
