#pragma once

// The thin calls through which the listener reaches the objects of the debug-output protocol and
// waits on them. Each keeps its Win32 call's semantics; the build links the real ones (win32/) or
// a fake that behaves as Windows does (fake/). A Handle is a Win32 HANDLE; null stands for none.
#include <cstdint>
#include <string>

namespace sys {

using Handle = void*;

// The Win32 error codes that the listener tells apart; checked against windows.h in win32/.
constexpr std::uint32_t kErrorAccessDenied = 5;     // ERROR_ACCESS_DENIED
constexpr std::uint32_t kErrorAlreadyExists = 183;  // ERROR_ALREADY_EXISTS

constexpr std::uint32_t kWaitTimeout = 0x102;       // WAIT_TIMEOUT
constexpr std::uint32_t kWaitFailed = 0xFFFFFFFF;   // WAIT_FAILED
constexpr std::uint32_t kWaitForever = 0xFFFFFFFF;  // INFINITE

// CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name): null with the
// error, or the handle with error kErrorAlreadyExists when the object existed already (0 else).
Handle CreateSharedMemory(const std::wstring& name, std::uint32_t size, std::uint32_t& error);
// MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size): null with the error.
const char* MapForReading(Handle mapping, std::uint32_t size, std::uint32_t& error);
void Unmap(const char* view);  // UnmapViewOfFile

// CreateEventW(nullptr, FALSE, FALSE, name): auto-reset, not signalled; errors as above.
Handle CreateNamedEvent(const std::wstring& name, std::uint32_t& error);
void Signal(Handle event);  // SetEvent

// WaitForMultipleObjects(2, {first, second}, FALSE, INFINITE): 0 or 1 for the signalled one (the
// first when both are), or kWaitFailed with the error.
std::uint32_t WaitForEither(Handle first, Handle second, std::uint32_t& error);

// SignalObjectAndWait(toSignal, toWaitFor, milliseconds, FALSE): 0 when toWaitFor was signalled,
// kWaitTimeout when the time ran out first, or kWaitFailed with the error. One call where SetEvent
// and a wait are two: under Wine each call is a request to the one server that every writer of
// debug output waits on.
std::uint32_t SignalAndWait(Handle toSignal, Handle toWaitFor, std::uint32_t milliseconds,
                            std::uint32_t& error);

// CreateEventW(nullptr, TRUE, FALSE, nullptr): unnamed, manual-reset, not signalled; null with
// the error.
Handle CreateStopEvent(std::uint32_t& error);
// WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0: false when the time is up (or the
// wait failed).
bool WaitForSignal(Handle handle, std::uint32_t milliseconds);

void Close(Handle handle);  // CloseHandle

// ProcessIdToSessionId(GetCurrentProcessId(), &session): false when it cannot be told.
bool SessionOfThisProcess(std::uint32_t& session);

// FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, error): the system's
// text as it gives it, line end included; empty when it has none.
std::wstring ErrorText(std::uint32_t error);
// CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL
bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b);

}  // namespace sys
