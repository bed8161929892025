/*
 * Runs the viewer and the message writer as child processes and turns what they wrote into
 * something a test can compare. A test constructs a Listener, waits until it listens, sends
 * messages with RunWriter or HandOver, ends the viewer and calls Finish, and then picks one
 * process's lines from the output with LinesOf. Waits are bounded, and a child that overstays is
 * terminated, so a hang becomes a failed test. HandOver needs no child: it plays the writer's side
 * of the debug output protocol from the test process itself.
 */
#include "ListenerHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tests/win32support/DebugProtocol.h"

namespace viewertest {

namespace {

// "2026-12-30 10:42:07.123 ": digits where the --time prefix has them.
bool StartsWithTime(const std::string& line) {
    // A d stands for any digit, and any other character for itself. Without its terminating zero
    // the pattern is 24 characters long, the number that LinesOf removes.
    static const char pattern[] = "dddd-dd-dd dd:dd:dd.ddd ";
    const size_t length = sizeof(pattern) - 1;
    if (line.size() < length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        if (pattern[i] == 'd' ? !digit : line[i] != pattern[i]) {
            return false;
        }
    }
    return true;
}

// Sharing for reading lets a test look at the file while the child still writes it. Failure gives
// INVALID_HANDLE_VALUE, not null.
HANDLE NewFile(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0,
                       nullptr);
}

}  // namespace

// Other processes may write debug output during a test, so lines are kept by process ID; the
// viewer's own notices fall away too. For process 40, "2026-12-30 10:42:07.123 [40] a" becomes
// "a".
Lines LinesOf(const std::string& output, DWORD processId) {
    const std::string prefix = "[" + std::to_string(processId) + "] ";
    Lines lines;
    for (std::string line : wintest::SplitCrLfLines(output)) {
        if (StartsWithTime(line)) {
            line.erase(0, 24);
        }
        // Starting rfind at 0 matches at the start of the line only. The closing bracket in the
        // prefix keeps process 4 from matching lines of process 40.
        if (line.rfind(prefix, 0) == 0) {
            lines.push_back(line.substr(prefix.size()));
        }
    }
    return lines;
}

// Only the sleeps count towards kBound, so a slow condition makes the whole wait longer.
bool WaitUntil(const std::function<bool()>& done) {
    for (DWORD waited = 0; waited < kBound; waited += 10) {
        if (done()) {
            return true;
        }
        Sleep(10);
    }
    // One more look, for a condition that came true during the last sleep.
    return done();
}

int Listener::s_count = 0;

// The count gives each listener its own files, even in a shared directory. The name for stderr is
// derived from m_stdout, so m_stdout must stay declared before m_stderr in the class. An output
// passed in remains the caller's to close; without one, stdout goes to a new file.
Listener::Listener(const wintest::TempDirectory& temp, const std::wstring& arguments, HANDLE output)
    : m_stdout(temp.File(L"listener-" + std::to_wstring(++s_count) + L".out")),
      m_stderr(m_stdout + L".err") {
    EXPECT_TRUE(wintest::ShareAFreshConsole()) << "error " << GetLastError();
    HANDLE out = output;
    if (out == nullptr) {
        out = NewFile(m_stdout);
    }
    HANDLE err = NewFile(m_stderr);
    const std::wstring commandLine =
        wintest::Quoted(wintest::BuildDirectory() + L"\\QMDebugView.exe") + L" --listen " +
        arguments;
    if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE) {
        m_process = wintest::StartWithStandardHandles(commandLine, out, err);
    }
    // The other methods look at this flag before they touch the process handles, so a failed start
    // leads to quick failures and not to waits on a null handle.
    m_started = m_process.hProcess != nullptr;
    if (output == nullptr) {
        CloseHandle(out);
    }
    CloseHandle(err);
    EXPECT_TRUE(m_started) << "cannot start the listener, error " << GetLastError();
}

Listener::~Listener() {
    if (m_started) {
        // A wait of 0 ms only asks whether the process still runs. TerminateProcess does not wait
        // for the end, so a second wait follows, to have the output files released before their
        // directory is removed.
        if (WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_process.hProcess, 99);
            WaitForSingleObject(m_process.hProcess, kBound);
        }
        CloseHandle(m_process.hProcess);
        CloseHandle(m_process.hThread);
    }
}

bool Listener::WaitUntilListening(const std::wstring& prefix) const {
    for (DWORD waited = 0; m_started && waited < kBound; waited += 10) {
        if (wintest::DebugOutputListenerReady(prefix)) {
            return true;
        }
        // This is both the pause between two looks and the check for an early end: a listener that
        // exits at once, say over a bad option, gives false without using up kBound.
        if (WaitForSingleObject(m_process.hProcess, 10) == WAIT_OBJECT_0) {
            return false;
        }
    }
    return false;
}

// The handles stay open for the destructor. The result is 99 when the listener never started, and
// also when it had to be terminated here.
DWORD Listener::Finish(DWORD bound) {
    if (!m_started) {
        return 99;
    }
    if (WaitForSingleObject(m_process.hProcess, bound) == WAIT_TIMEOUT) {
        ADD_FAILURE() << "the listener did not end within " << bound << " ms";
        TerminateProcess(m_process.hProcess, 99);
        WaitForSingleObject(m_process.hProcess, kBound);
    }
    DWORD exitCode = 99;
    GetExitCodeProcess(m_process.hProcess, &exitCode);
    return exitCode;
}

WriterRun RunWriter(const wintest::TempDirectory& temp, unsigned count, const std::wstring& text,
                    DWORD bound) {
    static int runs = 0;
    // The number keeps the reports of several runs in one directory apart.
    const std::wstring report = temp.File(L"writer-" + std::to_wstring(++runs) + L".out");
    const HANDLE out = NewFile(report);
    const std::wstring commandLine =
        wintest::Quoted(wintest::BuildDirectory() + L"\\DebugStringWriter.exe") + L" " +
        std::to_wstring(count) + L" " + wintest::Quoted(text);
    const PROCESS_INFORMATION process =
        wintest::StartWithStandardHandles(commandLine, out, nullptr);
    CloseHandle(out);
    WriterRun run;
    if (process.hProcess == nullptr) {
        ADD_FAILURE() << "cannot start the writer, error " << GetLastError();
        return run;
    }
    run.processId = process.dwProcessId;
    if (WaitForSingleObject(process.hProcess, bound) == WAIT_TIMEOUT) {
        ADD_FAILURE() << "the writer did not end within " << bound << " ms";
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, kBound);
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    // The writer reports its time in microseconds as a decimal number on stdout, which is complete
    // only once the process has ended. If there is no number, micros keeps its initial value.
    std::sscanf(wintest::ReadFileBytes(report).c_str(), "%lld", &run.micros);
    return run;
}

bool HandOver(const std::wstring& prefix, const std::string& text, DWORD bound) {
    // The mutex is created if it does not exist yet, but the buffer and both events are only
    // opened: without a listener that has made them, nothing is handed over and the result is
    // false.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, (prefix + dbwintest::kWritersMutex).c_str());
    const HANDLE buffer =
        OpenFileMappingW(FILE_MAP_WRITE, FALSE, (prefix + dbwintest::kBuffer).c_str());
    const HANDLE bufferReady =
        OpenEventW(SYNCHRONIZE, FALSE, (prefix + dbwintest::kBufferReady).c_str());
    const HANDLE dataReady =
        OpenEventW(EVENT_MODIFY_STATE, FALSE, (prefix + dbwintest::kDataReady).c_str());
    bool handed = false;
    // The order is the protocol: own the mutex, wait until the buffer is free, fill it, then
    // signal the data. Each of the two waits may take the full bound.
    if (mutex != nullptr && buffer != nullptr && bufferReady != nullptr && dataReady != nullptr &&
        WaitForSingleObject(mutex, bound) == WAIT_OBJECT_0) {
        char* view = static_cast<char*>(
            MapViewOfFile(buffer, FILE_MAP_WRITE, 0, 0, dbwintest::kBufferBytes));
        if (view != nullptr && WaitForSingleObject(bufferReady, bound) == WAIT_OBJECT_0) {
            const DWORD processId = GetCurrentProcessId();
            // The process ID comes first, then the text with its zero. The text may therefore have
            // at most kBufferBytes - kIdBytes - 1 bytes; the caller has to see to that.
            std::memcpy(view, &processId, dbwintest::kIdBytes);
            std::memcpy(view + dbwintest::kIdBytes, text.c_str(), text.size() + 1);
            SetEvent(dataReady);
            // True means that the message was signalled, not that the listener has read it.
            handed = true;
        }
        if (view != nullptr) {
            UnmapViewOfFile(view);
        }
        // Reached only when the wait gave this thread the mutex, also if mapping or the second
        // wait failed; otherwise other writers would stay blocked.
        ReleaseMutex(mutex);
    }
    for (const HANDLE handle : {dataReady, bufferReady, buffer, mutex}) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
    return handed;
}

}  // namespace viewertest
