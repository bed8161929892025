#include "RunProgram.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "ApplicationSearch.h"
#include "RunEvent.h"
#include "ShellAnswer.h"
#include "commandline/CommandLine.h"
#include "commandline/CommandLineWords.h"
#include "commandline/FormatText.h"
#include "exception/Exception.h"
#include "log/DebugChannel.h"
#include "log/NarrowByTruncation.h"
#include "log/QmLmCommonHelpers.h"
#include "log/RunSummary.h"
#include "log/SecretScrubber.h"
#include "platform/CodePage.h"
#include "platform/Com.h"
#include "platform/LastChance.h"
#include "platform/PathJoin.h"
#include "platform/Registry.h"
#include "platform/Shell.h"

namespace {

const wchar_t kRootValueName[] = L"Root";
const wchar_t kApplicationFileName[] = L"QMLicenseManager.exe";
const wchar_t kOpenVerb[] = L"open";

const wchar_t kAllCommandsCompleted[] = L"\nAll commands completed successfully.";
const wchar_t kCommandLineHadErrors[] =
    L"\nCommand line had errors. Review ERROR output for description.";
const wchar_t kUnknownException[] = L"Unknown exception.";
const wchar_t kExceptionOccurred[] = L"Exception occurred: {0}";
const wchar_t kUnhandledException[] = L"Unhandled Exception: {0}";
const wchar_t kNoApplicationFound[] =
    L"\"Root\" is empty, and QMLicenseManager.exe was found nowhere outside the current directory.";
const wchar_t kRootNotAbsolute[] = L"\"Root\" is not an absolute path, so nothing was started: ";

// The run's one reading of its command line, for every output and for the parser. Module state:
// the last-chance handler's event may read it after the run's own frame has gone.
std::optional<CommandLineWords> runWords;

// The closing line as the event quotes it: without the empty line before it.
std::wstring WithoutLeadingLineFeed(const wchar_t* closingLine) { return closingLine + 1; }

std::wstring RootUnreadable() {
    return std::wstring(
               L"The licence manager's directory could not be read: the registry value "
               L"\"Root\" under HKEY_LOCAL_MACHINE\\") +
           CQmLmCommonHelpers::kLicenceManagerKey + L" is missing or not a text.";
}

}  // namespace

LaunchOutcome OpenLicenceManagerApplication() {
    platform::CoInitializeEx(platform::kCoInitApartmentThreaded | platform::kCoInitDisableOle1Dde);
    std::wstring root;
    if (!platform::ReadLocalMachineString32(CQmLmCommonHelpers::kLicenceManagerKey, kRootValueName,
                                            root)) {
        throw Exception(RootUnreadable());
    }
    // A relative "Root" would start whatever program of that name lies below the current
    // directory, which whoever starts the run chooses: it counts as a Root without the
    // application. Without a directory, the shell's own search would begin in the current
    // directory too; so the search is done here.
    LaunchOutcome outcome = LaunchOutcome::Opened;
    std::wstring application;
    if (root.empty()) {
        application = FindApplicationOutsideTheCurrentDirectory(kApplicationFileName);
        outcome = application.empty() ? LaunchOutcome::ApplicationNotFound : outcome;
    } else if (IsFullyQualified(root)) {
        application = platform::JoinPath(root, kApplicationFileName);
    } else {
        outcome = LaunchOutcome::RootNotAbsolute;
    }
    if (!application.empty()) {
        // Named as Windows will open it, so that the event names the file that was opened.
        application = AsWindowsReadsIt(application);
        const std::intptr_t answer =
            platform::ShellExecuteFile(kOpenVerb, application.c_str(), platform::kShowWindow);
        // A shell that opened nothing, like a missing application, changes no other output. The
        // path came from outside: scrubbed before it goes into the event's own texts.
        const std::wstring shown = SecretScrubber::Scrub(application);
        if (ShellOpened(answer)) {
            RunEvent::Choose(RunEvent::kApplicationOpened, shown);
        } else {
            outcome = LaunchOutcome::ShellCouldNotOpen;
            RunEvent::Choose(RunEvent::kNoApplication, ShellRefusal(shown, answer));
        }
    } else if (outcome == LaunchOutcome::RootNotAbsolute) {
        RunEvent::Choose(RunEvent::kNoApplication, kRootNotAbsolute + SecretScrubber::Scrub(root));
    } else {
        RunEvent::Choose(RunEvent::kNoApplication, kNoApplicationFound);
    }
    platform::CoUninitialize();
    return outcome;
}

bool ProcessCommandLine(const CommandLineWords& words, CommandLine& commandLine) {
    // The wide copy is dropped before the record is written, so the two never hold memory at
    // the same time.
    std::string record = "Arguments passed: " + NarrowByTruncation(words.ShownText());
    record += ".";
    CQmLmCommonHelpers::LogMessage(std::move(record));
    const bool parsed = commandLine.Parse(words);
    if (parsed) {
        DebugChannel::WriteClosingLine(kAllCommandsCompleted);
        // Read for the record only: a reboot is the user's decision, nothing here acts on it.
        [[maybe_unused]] const bool rebootRequested = commandLine.IsReboot();
        RunEvent::Choose(RunSummary::WizardInSilentMode() ? RunEvent::kSilentModeOpenedWizard
                                                          : RunEvent::kCompleted,
                         WithoutLeadingLineFeed(kAllCommandsCompleted));
    } else {
        DebugChannel::WriteClosingLine(kCommandLineHadErrors);
        RunEvent::Choose(RunEvent::kCommandLineHadErrors,
                         WithoutLeadingLineFeed(kCommandLineHadErrors));
    }
    return parsed;
}

namespace {

// The one mapping of an escaping exception to the system's Exception: a standard-library
// exception carries its description, widened from the ANSI code page; anything else, and a
// structured exception (null), is "Unknown exception.".
Exception AsException(std::exception_ptr escaping) {
    if (escaping == nullptr) {
        return Exception(kUnknownException);
    }
    try {
        std::rethrow_exception(escaping);
    } catch (const Exception& exception) {
        return exception;
    } catch (const std::exception& exception) {
        return Exception(platform::WidenFromAnsiCodePage(exception.what()));
    } catch (...) {
        return Exception(kUnknownException);
    }
}

int DetailedExitCode(std::uint32_t messageId) {
    switch (messageId) {
        case RunEvent::kExceptionStoppedRun:
        case RunEvent::kUnhandledException:
            return 1;
        case RunEvent::kCommandLineHadErrors:
            return 2;
        case RunEvent::kSilentModeOpenedWizard:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

int RunProgram(const wchar_t* cmdLine) {
    platform::InstallLastChanceHandler(CurrentDomain_UnhandledException);
    const CommandLineWords& words = BeginRun(cmdLine);
    // Asked for on the command line only: scripts rely on 0 and 1 without it.
    bool detailedExitCodes = false;
    const bool cleanRun = RunInExceptionFunnel([cmdLine, &words, &detailedExitCodes] {
        if (cmdLine[0] == L'\0') {
            OpenLicenceManagerApplication();
        } else {
            CommandLine commandLine;
            ProcessCommandLine(words, commandLine);
            detailedExitCodes = commandLine.IsDetailedExitCodes();
        }
    });
    const int exitCode = !cleanRun           ? 1
                         : detailedExitCodes ? DetailedExitCode(RunEvent::Chosen())
                                             : 0;
    RunEvent::ReportOnce(exitCode);
    return exitCode;
}

const CommandLineWords& BeginRun(const wchar_t* cmdLine) {
    DebugChannel::BeginRun();
    runWords.emplace(cmdLine);
    SecretScrubber::Hide(runWords->Secrets());
    RunEvent::BeginRun(*runWords);
    return *runWords;
}

bool RunInExceptionFunnel(const std::function<void()>& branch) {
    try {
        branch();
        return true;
    } catch (...) {
        const Exception exception = AsException(std::current_exception());
        RunEvent::Choose(RunEvent::kExceptionStoppedRun,
                         SecretScrubber::Scrub(exception.Message()));
        HandleException(exception);
        return false;
    }
}

// The library's messages come from outside: a serial number may stand in them.
void HandleException(const Exception& exception) {
    const std::wstring message = SecretScrubber::Scrub(exception.Message());
    DebugChannel::WriteClosingLine(FormatText(kExceptionOccurred, message));
    CQmLmCommonHelpers::LogException(platform::NarrowByCodePage(message.c_str()));
}

void CurrentDomain_UnhandledException(std::exception_ptr escaping) {
    const std::wstring message = SecretScrubber::Scrub(AsException(escaping).Message());
    DebugChannel::WriteClosingLine(FormatText(kUnhandledException, message));
    RunEvent::Choose(RunEvent::kUnhandledException, message);
    RunEvent::ReportOnce(1);
    platform::ExitAfterCleanUp(1);
}
