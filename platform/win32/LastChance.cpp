#include "platform/LastChance.h"

#include <windows.h>

#include <cstdlib>

namespace platform {
namespace {

LastChanceHandler installedHandler = nullptr;

void OnTerminate() { installedHandler(std::current_exception()); }

LONG WINAPI OnUnhandledStructuredException(EXCEPTION_POINTERS*) {
    installedHandler(nullptr);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void InstallLastChanceHandler(LastChanceHandler handler) {
    installedHandler = handler;
    std::set_terminate(OnTerminate);
    SetUnhandledExceptionFilter(OnUnhandledStructuredException);
}

void ExitAfterCleanUp(int exitCode) { std::exit(exitCode); }

}  // namespace platform
