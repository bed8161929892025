// QMDebugView PROGRAM [ARGS...]: runs PROGRAM as its debuggee and copies every debug-output
// message of it to standard output, byte for byte and in order; exits with PROGRAM's exit code.
// QMDebugView --listen OPTIONS (ListenOptions.h): shows what other processes write, a line for
// each line of a message. QMDebugView --help: the usage.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "DebugOutputListener.h"
#include "ViewerCommand.h"
#include "ViewerOutput.h"

namespace {

// The end of the command line's first word, which may be quoted as a program name is.
const wchar_t* SkipWord(const wchar_t* c) {
    if (*c == L'"') {
        ++c;
        while (*c != L'\0' && *c != L'"') {
            ++c;
        }
        return *c == L'"' ? c + 1 : c;
    }
    while (*c != L'\0' && *c != L' ' && *c != L'\t') {
        ++c;
    }
    return c;
}

const wchar_t* SkipBlanks(const wchar_t* c) {
    while (*c == L' ' || *c == L'\t') {
        ++c;
    }
    return c;
}

// The message's bytes up to its terminating zero. The event reports only the low 16 bits of the
// length (zero included), so a longer message is read on until its zero, in smaller pieces near
// the end of the debuggee's readable memory.
std::string ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
    const char* address = info.lpDebugStringData;
    std::string bytes;
    size_t chunk = info.nDebugStringLength != 0 ? info.nDebugStringLength : 65536;
    std::vector<char> buffer;
    while (chunk > 0) {
        buffer.resize(chunk);
        SIZE_T read = 0;
        if (!ReadProcessMemory(process, address + bytes.size(), buffer.data(), chunk, &read)) {
            chunk /= 2;
            continue;
        }
        const auto end = buffer.begin() + static_cast<std::ptrdiff_t>(read);
        const auto zero = std::find(buffer.begin(), end, '\0');
        bytes.append(buffer.begin(), zero);
        if (zero != end) {
            break;
        }
        chunk = 65536;
    }
    return bytes;
}

void CloseIfOpen(HANDLE handle) {
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
    }
}

bool IsInitialBreakpoint(const EXCEPTION_DEBUG_INFO& info, bool& seen) {
    const DWORD code = info.ExceptionRecord.ExceptionCode;
    // A 32-bit debuggee under WoW64 reports its loader breakpoint as STATUS_WX86_BREAKPOINT.
    if (seen || (code != EXCEPTION_BREAKPOINT && code != 0x4000001F)) {
        return false;
    }
    seen = true;
    return true;
}

DWORD RunDebugLoop(HANDLE process, HANDLE output) {
    bool initialBreakpointSeen = false;
    for (;;) {
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent(&event, INFINITE)) {
            fwprintf(stderr, L"QMDebugView: lost the debuggee (error %lu)\n", GetLastError());
            return kRefusedExitCode;
        }
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case CREATE_PROCESS_DEBUG_EVENT:
                CloseIfOpen(event.u.CreateProcessInfo.hFile);
                break;
            case LOAD_DLL_DEBUG_EVENT:
                CloseIfOpen(event.u.LoadDll.hFile);
                break;
            case OUTPUT_DEBUG_STRING_EVENT: {
                const std::string message = ReadDebugString(process, event.u.DebugString);
                WriteAll(output, message);
                break;
            }
            case EXCEPTION_DEBUG_EVENT:
                if (!IsInitialBreakpoint(event.u.Exception, initialBreakpointSeen)) {
                    status = DBG_EXCEPTION_NOT_HANDLED;
                }
                break;
            case EXIT_PROCESS_DEBUG_EVENT: {
                const DWORD exitCode = event.u.ExitProcess.dwExitCode;
                ContinueDebugEvent(event.dwProcessId, event.dwThreadId, DBG_CONTINUE);
                return exitCode;
            }
            default:
                break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    const ViewerCommand command = ReadViewerCommand(argc - 1, argv + 1);
    switch (command.mode) {
        case ViewerMode::Help:
            fwprintf(stdout, L"%ls", UsageText().c_str());
            return 0;
        case ViewerMode::Refused:
            if (!command.problem.empty()) {
                fwprintf(stderr, L"QMDebugView: %ls\n", command.problem.c_str());
            }
            fwprintf(stderr, L"%ls", UsageText().c_str());
            return kRefusedExitCode;
        case ViewerMode::Listen:
            return ListenToDebugOutput(command.options);
        case ViewerMode::Launch:
            break;
    }
    // PROGRAM and its arguments exactly as given to us, so blanks and quotes reach it unchanged.
    const wchar_t* programStart = SkipBlanks(SkipWord(GetCommandLineW()));
    std::wstring programLine = programStart;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION debuggee = {};
    if (!CreateProcessW(nullptr, programLine.data(), nullptr, nullptr, FALSE,
                        DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr, &startup, &debuggee)) {
        const DWORD error = GetLastError();
        const std::wstring program(programStart, SkipWord(programStart));
        fwprintf(stderr, L"QMDebugView: cannot start %ls: %ls (error %lu)\n", program.c_str(),
                 SystemMessage(error).c_str(), error);
        return kRefusedExitCode;
    }
    const DWORD exitCode = RunDebugLoop(debuggee.hProcess, GetStdHandle(STD_OUTPUT_HANDLE));
    CloseHandle(debuggee.hThread);
    CloseHandle(debuggee.hProcess);
    return static_cast<int>(exitCode);
}
