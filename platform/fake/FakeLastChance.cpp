#include <cstdlib>
#include <exception>

#include "platform/LastChance.h"

namespace platform {
namespace {
LastChanceHandler installedHandler = nullptr;
void OnTerminate() { installedHandler(std::current_exception()); }
}  // namespace

void InstallLastChanceHandler(LastChanceHandler handler) {
    installedHandler = handler;
    std::set_terminate(OnTerminate);
}

void ExitAfterCleanUp(int exitCode) { std::exit(exitCode); }

}  // namespace platform
