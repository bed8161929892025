#include "viewer/core/SysDebug.h"

#include <windows.h>

namespace sys {

std::wstring OwnCommandLine() { return GetCommandLineW(); }

bool StartDebuggee(const std::wstring& commandLine, Handle& process, Handle& thread,
                   std::uint32_t& error) {
    std::wstring line = commandLine;  // CreateProcessW may write into it
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION information = {};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS,
                        nullptr, nullptr, &startup, &information)) {
        error = GetLastError();
        return false;
    }
    process = information.hProcess;
    thread = information.hThread;
    error = 0;
    return true;
}

namespace {

Handle FileOrNull(HANDLE file) { return file == INVALID_HANDLE_VALUE ? nullptr : file; }

}  // namespace

bool WaitForDebugEvent(DebugEvent& event, std::uint32_t& error) {
    DEBUG_EVENT raw = {};
    if (!::WaitForDebugEvent(&raw, INFINITE)) {
        error = GetLastError();
        return false;
    }
    event = DebugEvent{};
    event.processId = raw.dwProcessId;
    event.threadId = raw.dwThreadId;
    switch (raw.dwDebugEventCode) {
        case CREATE_PROCESS_DEBUG_EVENT:
            event.kind = DebugEvent::ProcessCreated;
            event.file = FileOrNull(raw.u.CreateProcessInfo.hFile);
            break;
        case LOAD_DLL_DEBUG_EVENT:
            event.kind = DebugEvent::DllLoaded;
            event.file = FileOrNull(raw.u.LoadDll.hFile);
            break;
        case OUTPUT_DEBUG_STRING_EVENT:
            event.kind = DebugEvent::DebugString;
            event.address = reinterpret_cast<std::uintptr_t>(raw.u.DebugString.lpDebugStringData);
            event.length = raw.u.DebugString.nDebugStringLength;
            break;
        case EXCEPTION_DEBUG_EVENT:
            event.kind = DebugEvent::Exception;
            event.exception = raw.u.Exception.ExceptionRecord.ExceptionCode;
            break;
        case EXIT_PROCESS_DEBUG_EVENT:
            event.kind = DebugEvent::ProcessExited;
            event.exitCode = raw.u.ExitProcess.dwExitCode;
            break;
        default:
            event.kind = DebugEvent::Other;
            break;
    }
    error = 0;
    return true;
}

void ContinueDebugEvent(std::uint32_t processId, std::uint32_t threadId, bool handled) {
    ::ContinueDebugEvent(processId, threadId, handled ? DBG_CONTINUE : DBG_EXCEPTION_NOT_HANDLED);
}

bool ReadMemory(Handle process, std::uint64_t address, char* buffer, std::size_t size,
                std::size_t& read) {
    SIZE_T done = 0;
    const BOOL ok =
        ReadProcessMemory(process, reinterpret_cast<const void*>(address), buffer, size, &done);
    read = done;
    return ok != FALSE;
}

}  // namespace sys
