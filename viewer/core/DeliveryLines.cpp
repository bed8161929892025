#include "DeliveryLines.h"

#include "MessageLines.h"

std::string DeliveryLines(const Delivery& delivery, bool withTime) {
    std::string lines;
    if (delivery.dropped != 0) {
        if (withTime) {
            lines += TimePrefix(delivery.droppedAt);
        }
        lines += "[QMDebugView] " + std::to_string(delivery.dropped) +
                 (delivery.dropped == 1 ? " message" : " messages") +
                 " dropped while the output was stalled\r\n";
    }
    if (delivery.message) {
        const TakenMessage& message = *delivery.message;
        std::string prefix = withTime ? TimePrefix(message.taken) : std::string();
        prefix += "[" + std::to_string(message.processId) + "] ";
        AppendMessageLines(lines, prefix, message.text);
    }
    return lines;
}

std::string UnwrittenLines(uint64_t count, const LocalTime& at, bool withTime) {
    std::string line = withTime ? TimePrefix(at) : std::string();
    line += "[QMDebugView] " + std::to_string(count) + (count == 1 ? " line" : " lines") +
            " dropped while the output could not be written\r\n";
    return line;
}
