/*
 * Splits a message at its line feeds and appends each piece, with prefix and CR LF, to the
 * caller's string.
 */
#include "MessageLines.h"

void AppendMessageLines(std::string& out, std::string_view prefix, std::string_view text) {
    const bool cut = text.size() >= kMaxMessageText && text.back() != '\n';
    size_t start = 0;
    // Runs once even for empty text, which gives a line of the prefix alone.
    do {
        size_t end = text.find('\n', start);
        const size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        } else if (end > start && text[end - 1] == '\r') {
            --end;
        }
        out += prefix;
        out += text.substr(start, end - start);
        start = next;
        if (start == text.size() && cut) {
            out += " [cut]";
        }
        out += "\r\n";
    } while (start < text.size());
}
