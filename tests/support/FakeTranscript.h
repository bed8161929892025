#pragma once

// What a host test's run did through the fake platform, in order.
#include <string>
#include <vector>

#include "LogRecord.h"
#include "platform/fake/FakePlatform.h"

namespace testsupport {

// The fake's transcript with each log record reduced to its message, after checking that it is a
// detailed record ending in a line feed; the parsed records go to records when it is given.
std::vector<std::string> MessageTranscript(std::vector<LogRecord>* records = nullptr);

// One appended log record, checked the same way, reduced to its message.
std::string RecordMessage(const std::string& appended, LogRecord* record = nullptr);

}  // namespace testsupport
