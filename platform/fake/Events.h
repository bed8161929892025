#pragma once

// The one ordered transcript where every fake concern records what the program did through it.
#include <string>
#include <vector>

namespace fake {

enum class Channel { Debug, Log, Licensing, Shell, Com, EventLog };

struct Event {
    Channel channel;
    std::string text;  // debug lines and shell paths in UTF-8; log bytes as appended; journal lines
    std::wstring path;  // the file appended to, for Channel::Log
};

struct EventState {
    std::vector<Event> events;
    bool recordEvents = true;  // false keeps the transcript empty (benchmarks)

    // The events of one channel, in order.
    std::vector<std::string> Lines(Channel channel) const;
    // Every event as "debug: ...", "log: ...", "licensing: ...", "shell: ...", "com: ...",
    // "eventlog: ...".
    std::vector<std::string> Transcript() const;
};

// Appends an event to the transcript, unless recording is off.
void Record(Channel channel, std::string text, std::wstring path = {});

// Each unit of the text as UTF-8 on its own, a surrogate too: the transcript keeps every unit
// that the program passed, and text::FromUtf8 gives them back.
std::string ToUtf8(const std::wstring& text);

}  // namespace fake
