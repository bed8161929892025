#pragma once

// The one event that each run leaves in the Application log: which event, its insertion strings,
// and a bounded, silent attempt to report it.
#include <cstddef>
#include <cstdint>
#include <string>

class CommandLineWords;

namespace RunEvent {

inline constexpr wchar_t kSourceName[] = L"QMLicenseCmd";

// The message identifiers of the program's message table: severity in the top two bits, the
// event ID that Event Viewer shows in the low 16.
inline constexpr std::uint32_t kCompleted = 0x400003E8;               // 1000, informational
inline constexpr std::uint32_t kCommandLineHadErrors = 0x800003E9;    // 1001, warning
inline constexpr std::uint32_t kSilentModeOpenedWizard = 0x800003EA;  // 1002, warning
inline constexpr std::uint32_t kExceptionStoppedRun = 0xC00003EB;     // 1003, error
inline constexpr std::uint32_t kUnhandledException = 0xC00003EC;      // 1004, error
inline constexpr std::uint32_t kApplicationOpened = 0x400003F2;       // 1010, informational
inline constexpr std::uint32_t kNoApplication = 0x800003F3;           // 1011, warning

// What the event log is given at most for one run, whatever its service does.
inline constexpr std::uint32_t kReportTimeoutMilliseconds = 2000;
// The longest insertion string, in UTF-16 units; a longer one is cut and ends in kCutMark.
inline constexpr std::size_t kMaxStringUnits = 8000;
inline constexpr wchar_t kCutMark[] = L" [cut]";

// Starts a run: its command line's words (which must outlive the report), nothing chosen,
// nothing reported.
void BeginRun(const CommandLineWords& words);

// Chooses the run's event and its outcome text (the first insertion string), with what came from
// outside already scrubbed; a later choice replaces an earlier one.
void Choose(std::uint32_t messageId, std::wstring outcome);

// The message identifier chosen last (kCompleted when none was chosen).
std::uint32_t Chosen();

// Reports the chosen event with the run's exit code, the first call of the run only. Never
// throws, never reports its own failure, and returns within kReportTimeoutMilliseconds.
void ReportOnce(int exitCode) noexcept;

}  // namespace RunEvent
