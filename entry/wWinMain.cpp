// The program's Windows entry point; the run itself lives in RunProgram.cpp.
#include <windows.h>

#include "QMLicenseCmdEvents.h"
#include "RunEvent.h"
#include "RunProgram.h"
#include "platform/Com.h"

// The identifiers that the run reports are those of the message table compiled into the program.
static_assert(RunEvent::kCompleted == MSG_RUN_COMPLETED);
static_assert(RunEvent::kCommandLineHadErrors == MSG_RUN_COMMAND_LINE_HAD_ERRORS);
static_assert(RunEvent::kSilentModeOpenedWizard == MSG_RUN_SILENT_MODE_OPENED_WIZARD);
static_assert(RunEvent::kExceptionStoppedRun == MSG_RUN_EXCEPTION);
static_assert(RunEvent::kUnhandledException == MSG_RUN_UNHANDLED_EXCEPTION);
static_assert(RunEvent::kApplicationOpened == MSG_RUN_APPLICATION_OPENED);
static_assert(RunEvent::kNoApplication == MSG_RUN_NO_APPLICATION);

namespace {

// The main thread is a single-threaded apartment from before wWinMain's first step to the end of
// the process; the result is not examined, as for every call that only starts something.
[[maybe_unused]] const long mainThreadApartment =
    platform::CoInitializeEx(platform::kCoInitApartmentThreaded);

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR cmdLine, int) { return RunProgram(cmdLine); }
