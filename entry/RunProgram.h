#pragma once

#include <exception>
#include <functional>

class CommandLine;
class CommandLineWords;
class Exception;

// The run that wWinMain drives, kept apart from the Windows entry point so that host tests can
// drive it against the fake platform.

// Installs the last-chance handler, then runs the no-argument branch when cmdLine is empty and the
// argument branch otherwise, inside the exception funnel. Returns the exit code: 0 for a clean run,
// 1 when an exception reached the funnel. With "/exitcodes detailed" the code follows the run's
// event: 0 carried out, 1 an exception, 2 a command line with errors (a missing client included),
// 3 silent mode that opened the wizard.
int RunProgram(const wchar_t* cmdLine);

// The start of every run: the run's one reading of cmdLine into words, which it returns and keeps
// to the process's end, as the last-chance handler's event may show them after the run; the
// debug channel's budget, the run's secrets for the scrubber, the run's event. cmdLine must
// outlive the process's last report.
const CommandLineWords& BeginRun(const wchar_t* cmdLine);

// The argument branch with its processor: the arguments record, commandLine's Parse of the
// words, the closing line and the run's event. Returns what Parse returned; its exceptions pass
// through.
bool ProcessCommandLine(const CommandLineWords& words, CommandLine& commandLine);

// What the no-argument branch did.
enum class LaunchOutcome {
    Opened,               // the shell says that it opened the application
    ShellCouldNotOpen,    // the shell answered with an error
    ApplicationNotFound,  // "Root" is empty and the search found the application nowhere
    RootNotAbsolute,      // "Root" names no absolute directory: nothing is started
};

// The no-argument branch: reads "Root" and opens the application from there. Throws Exception
// when "Root" cannot be read or joined with the file name.
LaunchOutcome OpenLicenceManagerApplication();

// Runs branch inside the exception funnel: a standard-library exception becomes an Exception with
// its description, every Exception is reported through HandleException, anything else as
// "Unknown exception.". False when an exception reached the funnel.
bool RunInExceptionFunnel(const std::function<void()>& branch);

// Reports one exception: a debug line, then an exception record. Catches nothing itself, so a
// failure while reporting reaches the last-chance handler.
void HandleException(const Exception& exception);

// The last-chance handler: a debug line naming the escaping exception, then the ordinary process
// exit with code 1.
[[noreturn]] void CurrentDomain_UnhandledException(std::exception_ptr escaping);
