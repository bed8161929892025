#pragma once

// What the listener tests share: QMDebugView.exe --listen started as a child on a console of its
// own with its output in files (or a pipe), stopped by Ctrl+C or its time limit; the lines of a
// known process in its output; writers of debug output. Other tests may write debug output
// meanwhile, so the checks look at the lines of known process ids only.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/win32support/WinTestSupport.h"

namespace viewertest {

using Lines = std::vector<std::string>;

const DWORD kBound = wintest::kStuckMs;  // a wait this long means the listener is stuck

// The texts of the lines "[<processId>] <text>" CR LF of the output, in order, after the time
// prefix if there is one.
Lines LinesOf(const std::string& output, DWORD processId);

// Waits up to kBound for done() to be true, looking every 10 ms.
bool WaitUntil(const std::function<bool()>& done);

// QMDebugView.exe --listen ARGS on a console that the test shares; never left running after the
// test. Standard output goes to a file, or to the handle given (a pipe). Wine's own Ctrl+C handling
// exits with 0 too, so under Wine the exit code shows that Ctrl+C ends the listener, not that its
// handler did.
class Listener {
public:
    Listener(const wintest::TempDirectory& temp, const std::wstring& arguments,
             HANDLE output = nullptr);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // True once the listener has set up the buffer of the namespace (L"" or L"Global\\").
    bool WaitUntilListening(const std::wstring& prefix = L"") const;

    // The exit code; a listener still running after the bound is ended and reports 99.
    DWORD Finish(DWORD bound = kBound);

    std::string Output() const { return wintest::ReadFileBytes(m_stdout); }
    std::string Errors() const { return wintest::ReadFileBytes(m_stderr); }

private:
    static int s_count;
    const std::wstring m_stdout;
    const std::wstring m_stderr;
    PROCESS_INFORMATION m_process = {};
    bool m_started = false;
};

struct WriterRun {
    DWORD processId = 0;
    DWORD exitCode = 99;
    long long micros = -1;  // how long its writing took, by its own clock
};

// DebugStringWriter.exe COUNT TEXT [GATE]: a writer process that writes "TEXT 1" .. "TEXT COUNT"
// through OutputDebugStringA. Waits for it up to bound ms; one still running then is ended.
WriterRun RunWriter(const wintest::TempDirectory& temp, unsigned count, const std::wstring& text,
                    DWORD bound = kBound);

// What a writer's OutputDebugString does, spelled out on the objects of one namespace (L"" or
// L"Global\\"): take the writers' mutex, wait for the listener to free the buffer, put our
// process id and the text in it, tell the listener. False when no listener has the objects there,
// or the mutex or the buffer was not had within bound ms.
bool HandOver(const std::wstring& prefix, const std::string& text, DWORD bound = kBound);

}  // namespace viewertest
