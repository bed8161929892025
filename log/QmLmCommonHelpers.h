#pragma once

#include <string>

// The diagnostic log. Records go to the log file fixed at start-up; writing is best effort and
// never reports a failure to the caller.
namespace CQmLmCommonHelpers {

// The licence manager's key below HKEY_LOCAL_MACHINE, which holds "Root" and "Data".
inline constexpr wchar_t kLicenceManagerKey[] = L"SOFTWARE\\Quellmark\\License Manager";

// Writes a detailed record: process and thread, the process-name tag, the local time, message.
// Its maker has scrubbed what of the message came from outside (SecretScrubber).
void LogMessage(std::string message);
// With detailed false the record is the message and the line end alone.
void LogMessage(std::string message, bool detailed);
// Writes the detailed record "[Exception]" followed by exceptionMessage.
void LogException(std::string exceptionMessage);

// The log file's path, fixed at start-up; empty when the run logs nothing.
const std::wstring& LogFilePath();

// The text of a value under the licence manager's key, or empty when there is none to be had.
std::wstring ReadLicensingSubKeyFromRegistry(const std::wstring& regSubKey);

}  // namespace CQmLmCommonHelpers
