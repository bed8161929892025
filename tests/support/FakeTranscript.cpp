/*
 * Turns the fake platform's transcript into lines that a test can compare without knowing process
 * ids, thread ids or times. Lines starting with "log: " are checked and cut to their message by
 * the record parser; others pass unchanged. A malformed record fails the test without ending it.
 */
#include "FakeTranscript.h"

#include <gtest/gtest.h>

namespace testsupport {

std::string RecordMessage(const std::string& appended, LogRecord* record) {
    const bool lineEnd =
        appended.size() >= 2 && appended.compare(appended.size() - 2, 2, "\r\n") == 0;
    EXPECT_TRUE(lineEnd) << appended;
    const std::string line = lineEnd ? appended.substr(0, appended.size() - 2) : appended;
    const std::optional<LogRecord> parsed = ParseDetailedRecord(line);
    EXPECT_TRUE(parsed.has_value()) << "not a detailed record: " << appended;
    if (!parsed) {
        // The caller's record stays untouched here, and the whole line is returned so that a later
        // comparison shows it.
        return line;
    }
    if (record != nullptr) {
        *record = *parsed;
    }
    return parsed->message;
}

std::vector<std::string> MessageTranscript(std::vector<LogRecord>* records) {
    static const std::string kLog = "log: ";
    std::vector<std::string> lines;
    for (const std::string& line : fake::Get().Transcript()) {
        if (line.compare(0, kLog.size(), kLog) != 0) {
            lines.push_back(line);
            continue;
        }
        LogRecord record;
        lines.push_back(kLog + RecordMessage(line.substr(kLog.size()), &record));
        if (records != nullptr) {
            // A record that did not parse is added too, with default fields, so entries keep
            // matching the log lines by position.
            records->push_back(record);
        }
    }
    return lines;
}

}  // namespace testsupport
