#pragma once

// Shared by the Windows tests of the log unit.
#include <ctime>
#include <optional>
#include <string>

namespace logtest {

// The test executable relaunches itself with "Data" pointing at a fresh directory, so that the
// child's log unit starts up with a known log file. Empty in the parent.
std::wstring ChildLogDirectory();

struct Record {
    unsigned long processId = 0;
    unsigned long threadId = 0;
    std::optional<std::string> tag;
    std::tm time = {};
    std::string message;
};

// Parses one detailed record line (without its CR LF); nullopt when the line is not one.
std::optional<Record> ParseDetailedRecord(const std::string& line);

}  // namespace logtest
