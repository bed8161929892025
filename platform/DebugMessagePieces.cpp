#include "DebugMessagePieces.h"

#include <algorithm>

namespace platform {

std::vector<std::string> CutIntoDebugMessages(const std::string& line, std::size_t capacity,
                                              CharacterLength characterLength) {
    std::vector<std::string> messages;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = start;
        std::size_t lastCharacter = start;
        while (end < line.size()) {
            // A character cut off by the line's end is as long as what is left of it.
            const std::size_t length = std::clamp<std::size_t>(
                characterLength(static_cast<unsigned char>(line[end])), 1, line.size() - end);
            if (end + length - start > capacity) {
                break;
            }
            lastCharacter = end;
            end += length;
        }
        if (end < line.size() && lastCharacter > start && line[lastCharacter] == '\r' &&
            end == lastCharacter + 1 && line[end] == '\n') {
            end = lastCharacter;
        }
        if (end == start) {  // a character longer than the buffer: only bytes are left to cut
            end = start + std::min(std::max<std::size_t>(capacity, 1), line.size() - start);
        }
        messages.push_back(line.substr(start, end - start));
        start = end;
    }
    return messages;
}

}  // namespace platform
