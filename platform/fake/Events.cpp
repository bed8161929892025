#include "Events.h"

#include <cstdint>

#include "FakePlatform.h"
#include "text/Utf8.h"

namespace fake {

void Record(Channel channel, std::string text, std::wstring path) {
    if (Get().recordEvents) {
        Get().events.push_back({channel, std::move(text), std::move(path)});
    }
}

std::vector<std::string> EventState::Lines(Channel channel) const {
    std::vector<std::string> lines;
    for (const Event& event : events) {
        if (event.channel == channel) {
            lines.push_back(event.text);
        }
    }
    return lines;
}

std::vector<std::string> EventState::Transcript() const {
    static const char* const names[] = {"debug", "log", "licensing", "shell", "com", "eventlog"};
    std::vector<std::string> lines;
    for (const Event& event : events) {
        lines.push_back(std::string(names[static_cast<int>(event.channel)]) + ": " + event.text);
    }
    return lines;
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    for (const wchar_t unit : text) {
        text::AppendUtf8(static_cast<std::uint32_t>(unit), out);
    }
    return out;
}

}  // namespace fake
