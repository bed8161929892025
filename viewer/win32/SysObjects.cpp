#include "viewer/core/SysObjects.h"

#include <windows.h>

static_assert(sys::kErrorAccessDenied == ERROR_ACCESS_DENIED);
static_assert(sys::kErrorAlreadyExists == ERROR_ALREADY_EXISTS);
static_assert(sys::kWaitTimeout == WAIT_TIMEOUT);
static_assert(sys::kWaitFailed == WAIT_FAILED);
static_assert(sys::kWaitForever == INFINITE);
static_assert(WAIT_OBJECT_0 == 0);

namespace sys {

Handle CreateSharedMemory(const std::wstring& name, std::uint32_t size, std::uint32_t& error) {
    SetLastError(ERROR_SUCCESS);
    const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
    error = GetLastError();
    return mapping;
}

const char* MapForReading(Handle mapping, std::uint32_t size, std::uint32_t& error) {
    const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    error = view == nullptr ? GetLastError() : 0;
    return static_cast<const char*>(view);
}

void Unmap(const char* view) { UnmapViewOfFile(view); }

Handle CreateNamedEvent(const std::wstring& name, std::uint32_t& error) {
    SetLastError(ERROR_SUCCESS);
    const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, name.c_str());
    error = GetLastError();
    return event;
}

void Signal(Handle event) { SetEvent(event); }

std::uint32_t WaitForEither(Handle first, Handle second, std::uint32_t& error) {
    const HANDLE both[] = {first, second};
    const DWORD woken = WaitForMultipleObjects(2, both, FALSE, INFINITE);
    error = woken == WAIT_FAILED ? GetLastError() : 0;
    return woken;
}

std::uint32_t SignalAndWait(Handle toSignal, Handle toWaitFor, std::uint32_t milliseconds,
                            std::uint32_t& error) {
    const DWORD woken = SignalObjectAndWait(toSignal, toWaitFor, milliseconds, FALSE);
    error = woken == WAIT_FAILED ? GetLastError() : 0;
    return woken;
}

Handle CreateStopEvent(std::uint32_t& error) {
    const HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    error = event == nullptr ? GetLastError() : 0;
    return event;
}

bool WaitForSignal(Handle handle, std::uint32_t milliseconds) {
    return WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0;
}

void Close(Handle handle) { CloseHandle(handle); }

bool SessionOfThisProcess(std::uint32_t& session) {
    DWORD id = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &id)) {
        return false;
    }
    session = id;
    return true;
}

std::wstring ErrorText(std::uint32_t error) {
    wchar_t* text = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = text != nullptr ? text : L"";
    LocalFree(text);
    return message;
}

bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

}  // namespace sys
