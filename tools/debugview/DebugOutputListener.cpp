#include "DebugOutputListener.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "ProcessNames.h"
#include "ViewerOutput.h"

namespace {

constexpr int kRefused = 2;
constexpr DWORD kBufferSize = 4096;  // the writer's process id, then a zero-terminated message

HANDLE s_stop = nullptr;

BOOL WINAPI StopOnCtrlC(DWORD event) {
    if (event != CTRL_C_EVENT) {
        return FALSE;
    }
    SetEvent(s_stop);
    return TRUE;
}

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle) {}
    ~Handle() {
        if (m_handle != nullptr) {
            CloseHandle(m_handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// Writers open these names in the session's own namespace and create only DBWinMutex themselves;
// an object that exists already belongs to another listener.
bool Created(HANDLE object, const wchar_t* name) {
    const DWORD error = GetLastError();
    if (object != nullptr && error != ERROR_ALREADY_EXISTS) {
        return true;
    }
    if (object != nullptr) {
        fwprintf(stderr,
                 L"QMDebugView: another listener already takes the debug output (%ls exists)\n",
                 name);
    } else {
        fwprintf(stderr, L"QMDebugView: cannot create %ls: %ls (error %lu)\n", name,
                 SystemMessage(error).c_str(), error);
    }
    return false;
}

DWORD RemainingWait(ULONGLONG deadline) {
    if (deadline == 0) {
        return INFINITE;
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) {
        return 0;
    }
    const ULONGLONG remaining = deadline - now;
    return remaining < INFINITE ? static_cast<DWORD>(remaining) : INFINITE - 1;
}

}  // namespace

int ListenToDebugOutput(const ListenOptions& options) {
    // The buffer first and the BUFFER_READY event last: once that event exists, writers find all.
    SetLastError(ERROR_SUCCESS);
    Handle mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBufferSize,
                                      L"DBWIN_BUFFER"));
    if (!Created(mapping.Get(), L"DBWIN_BUFFER")) {
        return kRefused;
    }
    SetLastError(ERROR_SUCCESS);
    Handle dataReady(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY"));
    if (!Created(dataReady.Get(), L"DBWIN_DATA_READY")) {
        return kRefused;
    }
    SetLastError(ERROR_SUCCESS);
    Handle bufferReady(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY"));
    if (!Created(bufferReady.Get(), L"DBWIN_BUFFER_READY")) {
        return kRefused;
    }
    const char* view =
        static_cast<const char*>(MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, kBufferSize));
    Handle stop(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (view == nullptr || stop.Get() == nullptr) {
        const DWORD error = GetLastError();
        fwprintf(stderr, L"QMDebugView: cannot listen: %ls (error %lu)\n",
                 SystemMessage(error).c_str(), error);
        if (view != nullptr) {
            UnmapViewOfFile(view);
        }
        return kRefused;
    }
    s_stop = stop.Get();
    SetConsoleCtrlHandler(StopOnCtrlC, TRUE);

    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    const ULONGLONG deadline = options.seconds != 0 ? GetTickCount64() + options.seconds * 1000 : 0;
    ProcessNames names;
    // Data ahead of the stop event: a message written before Ctrl+C is still shown.
    const HANDLE events[] = {dataReady.Get(), stop.Get()};
    SetEvent(bufferReady.Get());
    DWORD woken;
    while ((woken = WaitForMultipleObjects(2, events, FALSE, RemainingWait(deadline))) ==
           WAIT_OBJECT_0) {
        DWORD processId = 0;
        std::memcpy(&processId, view, sizeof(processId));
        const char* text = view + sizeof(processId);
        std::string message(text, strnlen(text, kBufferSize - sizeof(processId)));
        // The writer waits for this event only a while (10 s in Wine): hand the buffer back first.
        SetEvent(bufferReady.Get());
        if (!options.process.empty() &&
            CompareStringOrdinal(names.NameOf(processId).c_str(), -1, options.process.c_str(), -1,
                                 TRUE) != CSTR_EQUAL) {
            continue;
        }
        message.insert(0, "[" + std::to_string(processId) + "] ");
        WriteAll(output, message.data(), static_cast<DWORD>(message.size()));
    }
    const DWORD error = GetLastError();
    SetConsoleCtrlHandler(StopOnCtrlC, FALSE);
    s_stop = nullptr;
    UnmapViewOfFile(view);
    if (woken == WAIT_FAILED) {
        fwprintf(stderr, L"QMDebugView: stopped listening: %ls (error %lu)\n",
                 SystemMessage(error).c_str(), error);
        return kRefused;
    }
    return 0;
}
