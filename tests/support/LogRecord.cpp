/*
 * Takes a detailed log line apart from left to right. Small readers share one position: each
 * checks the piece that starts there and moves past it on a match, and the first mismatch ends the
 * parse with no result. The ids come first, then an optional tag, then the time; whatever remains
 * is the message, unchecked.
 */
#include "LogRecord.h"

#include <cstddef>

namespace testsupport {
namespace {

// Reads the text at position, moving past it.
bool Expect(const std::string& line, std::size_t& position, const char* text) {
    const std::string expected(text);
    // A line that ends too early compares unequal, so it needs no length check of its own.
    if (line.compare(position, expected.size(), expected) != 0) {
        return false;
    }
    position += expected.size();
    return true;
}

// Reads exactly digits decimal digits, or 1 to digits without a leading zero.
bool Number(const std::string& line, std::size_t& position, std::size_t digits, bool exact,
            unsigned long& value) {
    std::size_t count = 0;
    value = 0;
    while (position + count < line.size() && count < digits && line[position + count] >= '0' &&
           line[position + count] <= '9') {
        value = value * 10 + static_cast<unsigned long>(line[position + count] - '0');
        ++count;
    }
    // With exact unset, a lone "0" is refused as well as "012". An eleventh digit is not read
    // here; it makes the caller's next Expect fail. The test of count comes first, so
    // line[position] is read only where a digit stands.
    if (count == 0 || (exact && count != digits) || (!exact && line[position] == '0')) {
        return false;
    }
    position += count;
    return true;
}

// "[YYYY.MM.DD HH:MM:SS] "
bool Time(const std::string& line, std::size_t& position, std::tm& time) {
    unsigned long year, month, day, hour, minute, second;
    if (!(Expect(line, position, "[") && Number(line, position, 4, true, year) &&
          Expect(line, position, ".") && Number(line, position, 2, true, month) &&
          Expect(line, position, ".") && Number(line, position, 2, true, day) &&
          Expect(line, position, " ") && Number(line, position, 2, true, hour) &&
          Expect(line, position, ":") && Number(line, position, 2, true, minute) &&
          Expect(line, position, ":") && Number(line, position, 2, true, second) &&
          Expect(line, position, "] "))) {
        return false;
    }
    time = {};
    // std::tm counts years from 1900 and months from 0, so 2024.03 is stored as 124 and 2. The -1
    // below leaves daylight saving undecided, for mktime to work out.
    time.tm_year = static_cast<int>(year) - 1900;
    time.tm_mon = static_cast<int>(month) - 1;
    time.tm_mday = static_cast<int>(day);
    time.tm_hour = static_cast<int>(hour);
    time.tm_min = static_cast<int>(minute);
    time.tm_sec = static_cast<int>(second);
    time.tm_isdst = -1;
    return true;
}

}  // namespace

std::optional<LogRecord> ParseDetailedRecord(const std::string& line) {
    LogRecord record;
    std::size_t position = 0;
    if (!(Expect(line, position, "[p:") && Number(line, position, 10, false, record.processId) &&
          Expect(line, position, ",t:") && Number(line, position, 10, false, record.threadId) &&
          Expect(line, position, "]"))) {
        return std::nullopt;
    }
    // The tag field is optional and holds no "]"; the time field follows it.
    std::size_t afterTime = position;
    // Time may move its position before it fails, so it works on a copy, and position still marks
    // the bracket where a tag would open.
    if (!Time(line, afterTime, record.time)) {
        const std::size_t tagEnd = line.find(']', position);
        if (line.compare(position, 1, "[") != 0 || tagEnd == std::string::npos) {
            return std::nullopt;
        }
        // In "[p:12,t:7][QM][2024..." position is 10 and tagEnd 13, so the tag is the 2 characters
        // from 11, and the time is tried at 14. "[]" gives an empty tag, which differs from no
        // tag.
        record.tag = line.substr(position + 1, tagEnd - position - 1);
        afterTime = tagEnd + 1;
        if (!Time(line, afterTime, record.time)) {
            return std::nullopt;
        }
    }
    // May be empty: when the line ends right after the time's blank, substr starts at the line's
    // size and returns an empty text.
    record.message = line.substr(afterTime);
    return record;
}

}  // namespace testsupport
