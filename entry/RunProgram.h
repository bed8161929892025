#pragma once

#include <exception>
#include <functional>

class Exception;

// The run that wWinMain drives, kept apart from the Windows entry point so that host tests can
// drive it against the fake platform.

// Installs the last-chance handler, then runs the no-argument branch when cmdLine is empty and the
// argument branch otherwise, inside the exception funnel. Returns the exit code: 0 for a clean run,
// 1 when an exception reached the funnel.
int RunProgram(const wchar_t* cmdLine);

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
