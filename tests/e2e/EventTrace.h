#pragma once

// The run's event as Wine traces it under WINEDEBUG=+eventlog: a fixme line with the event type
// and identifier, then one line per insertion string, at the level of the event's type (err,
// warn, trace), written to the Unix standard error that the program inherits from the test:
// run-with-wine-trace.sh puts it in a file, QM_WINE_TRACE.
#include <windows.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/win32support/WinTestSupport.h"

namespace wintest {

struct TracedEvent {
    unsigned type = 0;
    unsigned messageId = 0;
    std::string level;                 // of the string lines: err, warn or trace
    std::vector<std::string> strings;  // UTF-8, as Wine's debugstr_w escapes them undone
};

// Undoes debugstr_w: \\ \" \r \n \t and \XXXX for any other unit outside printable ASCII.
inline std::string Unescape(const std::string& quoted) {
    std::wstring text;
    for (size_t i = 0; i < quoted.size(); ++i) {
        if (quoted[i] != '\\' || i + 1 == quoted.size()) {
            text += static_cast<wchar_t>(static_cast<unsigned char>(quoted[i]));
            continue;
        }
        const char next = quoted[++i];
        if (next == 'r') {
            text += L'\r';
        } else if (next == 'n') {
            text += L'\n';
        } else if (next == 't') {
            text += L'\t';
        } else if (std::isxdigit(static_cast<unsigned char>(next)) && i + 4 <= quoted.size()) {
            text += static_cast<wchar_t>(std::stoul(quoted.substr(i, 4), nullptr, 16));
            i += 3;
        } else {
            text += static_cast<wchar_t>(next);
        }
    }
    return ToUtf8(text);
}

// Every ReportEventW of the trace, in order.
inline std::vector<TracedEvent> TracedEvents(const std::string& trace) {
    std::vector<TracedEvent> events;
    for (const std::string& line : wintest::SplitLfLines(trace)) {
        const size_t call = line.find(":ReportEventW ");
        if (call == std::string::npos) {
            continue;
        }
        const size_t levelStart = line.find(':') + 1;
        const std::string level = line.substr(levelStart, line.find(':', levelStart) - levelStart);
        const std::string rest = line.substr(call + 14);
        if (line.find(":fixme:advapi:ReportEventW (") != std::string::npos) {
            TracedEvent event;
            unsigned handle = 0;
            unsigned category = 0;
            if (std::sscanf(rest.c_str(), "(%x,0x%x,0x%x,0x%x", &handle, &event.type, &category,
                            &event.messageId) == 4) {
                events.push_back(event);
            }
        } else if (!events.empty() && rest.size() >= 3 && rest.compare(0, 2, "L\"") == 0) {
            events.back().level = level;
            events.back().strings.push_back(Unescape(rest.substr(2, rest.size() - 3)));
        }
    }
    return events;
}

// The file that Wine's debug output of this test and its children goes to.
inline std::wstring TraceFile() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"QM_WINE_TRACE", path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

// What the trace holds past before, once it holds the event source's release, the run's last
// traced call, or after 10 s: under Wine the last lines of a run have been seen to reach the file
// only after the test had seen the program end (once in about 20 runs of the suite on a loaded
// machine).
inline std::string TracedAfter(const std::wstring& trace, size_t before) {
    const std::string last = ":fixme:advapi:DeregisterEventSource ";
    std::string traced;
    for (int waited = 0; waited <= 10000; waited += 10) {
        traced = wintest::ReadFileBytes(trace).substr(before);
        if (traced.find(last) != std::string::npos) {
            break;
        }
        Sleep(10);
    }
    return traced;
}

}  // namespace wintest
