#pragma once

// A detailed log record taken apart, for the host and the Windows tests alike.
#include <ctime>
#include <optional>
#include <string>

namespace testsupport {

struct LogRecord {
    unsigned long processId = 0;
    unsigned long threadId = 0;
    std::optional<std::string> tag;
    std::tm time = {};
    std::string message;
};

// Parses one detailed record with its time field, the line end already removed; nullopt when the
// line is not one.
std::optional<LogRecord> ParseDetailedRecord(const std::string& line);

}  // namespace testsupport
