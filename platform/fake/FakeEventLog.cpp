// The event log of the fake platform: each event reported is recorded in the transcript.
#include <cstdio>
#include <iostream>
#include <string>

#include "FakePlatform.h"
#include "platform/EventLog.h"

namespace {

// Any non-null value: the fake has one log.
int theLog;

}  // namespace

namespace platform {

EventSourceHandle RegisterLocalEventSource(const wchar_t* sourceName) {
    fake::EventLog& log = fake::Get().eventLog;
    if (log.hangIn == fake::EventLogHang::Register) {
        throw fake::NeverReturns();
    }
    if (log.refuseRegister) {
        return nullptr;
    }
    ++log.openSources;
    log.source = sourceName;
    return &theLog;
}

bool ReportEventStrings(EventSourceHandle source, std::uint16_t type, std::uint32_t eventId,
                        const std::vector<std::wstring>& strings) {
    fake::EventLog& log = fake::Get().eventLog;
    if (source != &theLog) {
        return false;  // ERROR_INVALID_HANDLE
    }
    if (log.hangIn == fake::EventLogHang::Report) {
        throw fake::NeverReturns();
    }
    if (log.refuseReport) {
        return false;
    }
    log.reported.push_back({log.source, type, eventId, strings});
    if (log.echoToStderr) {
        char id[16];
        std::snprintf(id, sizeof id, "0x%08X", static_cast<unsigned>(eventId));
        std::string line = "event type " + std::to_string(type) + " id " + id + ":";
        for (size_t i = 0; i < strings.size(); ++i) {
            line += (i == 0 ? " " : " | ") + fake::ToUtf8(strings[i]);
        }
        std::cerr << line << std::endl;
    }
    fake::Record(fake::Channel::EventLog,
                 "type " + std::to_string(type) + " id " + std::to_string(eventId & 0xFFFF));
    return true;
}

void DeregisterEventSource(EventSourceHandle source) {
    if (source == &theLog) {
        --fake::Get().eventLog.openSources;
    }
}

}  // namespace platform
