// The program's Windows entry point; the run itself lives in RunProgram.cpp.
#include <windows.h>

#include "entry/RunProgram.h"
#include "platform/Com.h"

namespace {

// The main thread is a single-threaded apartment from before wWinMain's first step to the end of
// the process; the result is not examined, as for every call that only starts something.
[[maybe_unused]] const long mainThreadApartment =
    platform::CoInitializeEx(platform::kCoInitApartmentThreaded);

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR cmdLine, int) { return RunProgram(cmdLine); }
