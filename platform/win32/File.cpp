#include "platform/File.h"

#include <windows.h>

#include <atomic>

namespace platform {
namespace {

// Writers in several processes take turns through a byte-range lock on one byte far beyond any
// data, so that a record and the undoing of a failed one are not mixed with another's, while
// readers of the file are never blocked.
constexpr DWORD kTurnOffsetLow = 0xFFFFFFFE;
constexpr DWORD kTurnOffsetHigh = 0x7FFFFFFF;
constexpr DWORD kPollIntervalMs = 1;

// What is left of the process's waits for turns. A stranger sitting on the turn while the log
// stands still spends the first; writers passing the turn around and appending spend only the
// second, so that busy writers who honour the turn still get it.
std::atomic<long> stalledWaitLeftMs{static_cast<long>(kStalledTurnWaitBudgetMs)};
std::atomic<long> busyWaitLeftMs{static_cast<long>(kBusyTurnWaitBudgetMs)};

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

// True when the turn was taken. Polls while someone else holds it and the budgets last; any
// other refusal (a file system without byte-range locks) gives up at once. Each poll's time is
// taken from the tick count at its end, so that the coarse ticks add up exactly. The size and the
// clock are read only once the turn has been refused: most records never wait.
bool TakeTurn(HANDLE file, OVERLAPPED& turn) {
    LARGE_INTEGER size = {};
    ULONGLONG last = 0;
    for (bool refused = false;; refused = true) {
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &turn)) {
            return true;
        }
        if (GetLastError() != ERROR_LOCK_VIOLATION || stalledWaitLeftMs.load() <= 0 ||
            busyWaitLeftMs.load() <= 0) {
            return false;
        }
        if (!refused) {
            GetFileSizeEx(file, &size);
            last = GetTickCount64();
        }
        Sleep(kPollIntervalMs);
        const ULONGLONG now = GetTickCount64();
        const long spent = static_cast<long>(now - last);
        last = now;
        busyWaitLeftMs -= spent;
        LARGE_INTEGER grown = {};
        if (!GetFileSizeEx(file, &grown) || grown.QuadPart == size.QuadPart) {
            stalledWaitLeftMs -= spent;
        }
        size = grown;
    }
}

// One write at the end of the file as it is at that moment, as with FILE_APPEND_DATA, so that
// writers without the turn do not overwrite each other.
bool WriteAtEnd(HANDLE file, const std::string& text) {
    OVERLAPPED end = {};
    end.Offset = 0xFFFFFFFF;
    end.OffsetHigh = 0xFFFFFFFF;
    DWORD written = 0;
    return WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, &end) &&
           written == text.size();
}

// With the turn nobody else appends, so a write that fails part-way (a full disk) can be cut off
// again and the next record starts on a line of its own.
bool AppendWholeWithTurn(HANDLE file, const std::string& text) {
    LARGE_INTEGER before = {};
    if (!GetFileSizeEx(file, &before)) {
        return false;
    }
    if (WriteAtEnd(file, text)) {
        return true;
    }
    if (SetFilePointerEx(file, before, nullptr, FILE_BEGIN)) {
        SetEndOfFile(file);
    }
    return false;
}

bool Append(HANDLE file, const std::string& text) {
    OVERLAPPED turn = {};
    turn.Offset = kTurnOffsetLow;
    turn.OffsetHigh = kTurnOffsetHigh;
    if (!TakeTurn(file, turn)) {
        return WriteAtEnd(file, text);
    }
    const bool complete = AppendWholeWithTurn(file, text);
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
    const bool complete = Append(file, text);
    const bool closed = CloseHandle(file) != FALSE;
    return complete && closed;
}

}  // namespace platform
