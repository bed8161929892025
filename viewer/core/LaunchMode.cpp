/*
 * Starts a program under the Windows debug interface and answers its debug events until it exits.
 * RunUnderDebugger cuts the program's part out of the viewer's own command line, starts it and
 * leaves the rest to RunDebugLoop, which copies debug strings out of the debuggee's memory to
 * standard output. The debuggee stands still from each event until ContinueDebugEvent, so an event
 * is dealt with first and continued after.
 */
#include "LaunchMode.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "SysDebug.h"
#include "SysFiles.h"
#include "ViewerCommand.h"
#include "ViewerOutput.h"

namespace {

// A 32-bit debuggee under WoW64 reports its loader breakpoint as STATUS_WX86_BREAKPOINT.
constexpr std::uint32_t kBreakpoint = 0x80000003;       // EXCEPTION_BREAKPOINT
constexpr std::uint32_t kWow64Breakpoint = 0x4000001F;  // STATUS_WX86_BREAKPOINT

// The end of the command line's first word, which may be quoted as a program name is.
size_t SkipWord(const std::wstring& line, size_t at) {
    if (at < line.size() && line[at] == L'"') {
        // A closing quote ends the word even when no blank follows; without one the whole rest is
        // the word, so ProgramLine comes out empty.
        const size_t quote = line.find(L'"', at + 1);
        return quote == std::wstring::npos ? line.size() : quote + 1;
    }
    while (at < line.size() && line[at] != L' ' && line[at] != L'\t') {
        ++at;
    }
    return at;
}

size_t SkipBlanks(const std::wstring& line, size_t at) {
    while (at < line.size() && (line[at] == L' ' || line[at] == L'\t')) {
        ++at;
    }
    return at;
}

void CloseIfOpen(sys::Handle handle) {
    if (handle != nullptr) {
        sys::Close(handle);
    }
}

// One flag serves both codes, so a single breakpoint is reported as handled; a later one, like
// every other exception, goes to the debuggee's own handlers.
bool IsInitialBreakpoint(std::uint32_t exception, bool& seen) {
    if (seen || (exception != kBreakpoint && exception != kWow64Breakpoint)) {
        return false;
    }
    seen = true;
    return true;
}

int RunDebugLoop(sys::Handle process) {
    const sys::Handle output = sys::StandardOutput();
    bool initialBreakpointSeen = false;
    for (;;) {
        sys::DebugEvent event;
        std::uint32_t error = 0;
        if (!sys::WaitForDebugEvent(event, error)) {
            fwprintf(stderr, L"QMDebugView: lost the debuggee (error %lu)\n",
                     static_cast<unsigned long>(error));
            return kRefusedExitCode;
        }
        bool handled = true;
        switch (event.kind) {
            case sys::DebugEvent::ProcessCreated:
            case sys::DebugEvent::DllLoaded:
                CloseIfOpen(event.file);
                break;
            case sys::DebugEvent::DebugString:
                WriteAll(output, ReadDebugString(process, event.address, event.length));
                break;
            case sys::DebugEvent::Exception:
                handled = IsInitialBreakpoint(event.exception, initialBreakpointSeen);
                break;
            case sys::DebugEvent::ProcessExited:
                // The exit event needs its answer too, or the process would not finish ending.
                sys::ContinueDebugEvent(event.processId, event.threadId, true);
                return static_cast<int>(event.exitCode);
            case sys::DebugEvent::Other:
                break;
        }
        sys::ContinueDebugEvent(event.processId, event.threadId, handled);
    }
}

}  // namespace

std::wstring ProgramLine(const std::wstring& ownCommandLine) {
    return ownCommandLine.substr(SkipBlanks(ownCommandLine, SkipWord(ownCommandLine, 0)));
}

std::string ReadDebugString(sys::Handle process, std::uint64_t address, std::uint16_t length) {
    std::string bytes;
    // A message of 70,000 bytes with its zero reports 4,464 (70,000 - 65,536): that piece holds no
    // zero, so reading goes on in large ones. A length of 0 tells nothing and starts large.
    size_t chunk = length != 0 ? length : 65536;
    std::vector<char> buffer;
    while (chunk > 0) {
        buffer.resize(chunk);
        size_t read = 0;
        if (!sys::ReadMemory(process, address + bytes.size(), buffer.data(), chunk, read)) {
            // With 10,000 readable bytes left, 65,536, 32,768 and 16,384 fail and 8,192 succeeds.
            // Once even one byte fails, chunk becomes 0 and what was read so far is returned.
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

int RunUnderDebugger() {
    const std::wstring programLine = ProgramLine(sys::OwnCommandLine());
    sys::Handle process = nullptr;
    sys::Handle thread = nullptr;
    std::uint32_t error = 0;
    if (!sys::StartDebuggee(programLine, process, thread, error)) {
        const std::wstring program = programLine.substr(0, SkipWord(programLine, 0));
        fwprintf(stderr, L"QMDebugView: cannot start %ls: %ls (error %lu)\n", program.c_str(),
                 SystemMessage(error).c_str(), static_cast<unsigned long>(error));
        return kRefusedExitCode;
    }
    const int exitCode = RunDebugLoop(process);
    sys::Close(thread);
    sys::Close(process);
    return exitCode;
}
