#pragma once

// The fake event log: what the program reported, and how the event-log service behaves.
#include <cstdint>
#include <string>
#include <vector>

namespace fake {

struct ReportedEvent {
    std::wstring source;
    std::uint16_t type;
    std::uint32_t eventId;
    std::vector<std::wstring> strings;
};

// A call into the event-log service that never returns.
enum class EventLogHang { None, Register, Report };

struct EventLog {
    bool refuseRegister = false;  // no service, or access denied: RegisterEventSourceW gives null
    bool refuseReport = false;    // a full log: ReportEventW fails
    EventLogHang hangIn = EventLogHang::None;
    std::wstring source;                  // the name last registered
    std::vector<ReportedEvent> reported;  // each also a Channel::EventLog event
    int openSources = 0;                  // registered and not yet deregistered
    // Each event reported also goes to standard error, "event type T id 0xID: s1 | s2 | ...",
    // for death tests, whose fake state ends with their child process.
    bool echoToStderr = false;
};

struct EventLogState {
    EventLog eventLog;
};

}  // namespace fake
