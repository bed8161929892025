#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// ReportEventW's event types, as Event Viewer shows them.
constexpr std::uint16_t kEventLogErrorType = 0x0001;        // EVENTLOG_ERROR_TYPE
constexpr std::uint16_t kEventLogWarningType = 0x0002;      // EVENTLOG_WARNING_TYPE
constexpr std::uint16_t kEventLogInformationType = 0x0004;  // EVENTLOG_INFORMATION_TYPE

using EventSourceHandle = void*;

// RegisterEventSourceW(nullptr, sourceName): the local computer's log; null when it cannot be had.
EventSourceHandle RegisterLocalEventSource(const wchar_t* sourceName);

// ReportEventW(source, type, 0, eventId, nullptr, strings.size(), 0, strings, nullptr): no
// category, no user, no binary data. False when the log refused the event (a full log).
bool ReportEventStrings(EventSourceHandle source, std::uint16_t type, std::uint32_t eventId,
                        const std::vector<std::wstring>& strings);

// DeregisterEventSource(source)
void DeregisterEventSource(EventSourceHandle source);

}  // namespace platform
