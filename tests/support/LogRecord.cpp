#include "LogRecord.h"

#include <regex>

namespace testsupport {

std::optional<LogRecord> ParseDetailedRecord(const std::string& line) {
    // The prefix alone: std::regex recurses per character, and messages may be a mebibyte long.
    static const std::regex prefix(
        R"(\[p:([1-9][0-9]{0,9}),t:([1-9][0-9]{0,9})\](?:\[([^\]]*)\])?)"
        R"(\[([0-9]{4})\.([0-9]{2})\.([0-9]{2}) ([0-9]{2}):([0-9]{2}):([0-9]{2})\] )");
    std::smatch match;
    if (!std::regex_search(line, match, prefix, std::regex_constants::match_continuous)) {
        return std::nullopt;
    }
    LogRecord record;
    record.processId = std::stoul(match[1]);
    record.threadId = std::stoul(match[2]);
    if (match[3].matched) {
        record.tag = match[3].str();
    }
    record.time.tm_year = std::stoi(match[4]) - 1900;
    record.time.tm_mon = std::stoi(match[5]) - 1;
    record.time.tm_mday = std::stoi(match[6]);
    record.time.tm_hour = std::stoi(match[7]);
    record.time.tm_min = std::stoi(match[8]);
    record.time.tm_sec = std::stoi(match[9]);
    record.time.tm_isdst = -1;
    record.message = match.suffix();
    return record;
}

}  // namespace testsupport
