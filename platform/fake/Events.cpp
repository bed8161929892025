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
    static const char* const names[] = {"debug", "log", "licensing", "shell", "com",
                                        "eventlog"};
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

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        std::uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (size_t k = 1; k <= extra && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out += static_cast<wchar_t>(code);
        i += extra + 1;
    }
    return out;
}

}  // namespace fake
