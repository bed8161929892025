#include "platform/EventLog.h"

#include <windows.h>

namespace platform {

static_assert(kEventLogErrorType == EVENTLOG_ERROR_TYPE);
static_assert(kEventLogWarningType == EVENTLOG_WARNING_TYPE);
static_assert(kEventLogInformationType == EVENTLOG_INFORMATION_TYPE);

EventSourceHandle RegisterLocalEventSource(const wchar_t* sourceName) {
    return ::RegisterEventSourceW(nullptr, sourceName);
}

bool ReportEventStrings(EventSourceHandle source, std::uint16_t type, std::uint32_t eventId,
                        const std::vector<std::wstring>& strings) {
    std::vector<LPCWSTR> pointers;
    for (const std::wstring& text : strings) {
        pointers.push_back(text.c_str());
    }
    return ::ReportEventW(source, type, 0, eventId, nullptr, static_cast<WORD>(pointers.size()), 0,
                          pointers.data(), nullptr) != FALSE;
}

void DeregisterEventSource(EventSourceHandle source) { ::DeregisterEventSource(source); }

}  // namespace platform
