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
