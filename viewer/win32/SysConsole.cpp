#include "viewer/core/SysConsole.h"

#include <windows.h>

namespace {

bool (*s_handler)() = nullptr;

BOOL WINAPI Dispatch(DWORD event) {
    return event == CTRL_C_EVENT && s_handler != nullptr && s_handler() ? TRUE : FALSE;
}

}  // namespace

namespace sys {

void OnCtrlC(bool (*handler)()) {
    if (handler != nullptr) {
        s_handler = handler;
        SetConsoleCtrlHandler(Dispatch, TRUE);
    } else {
        SetConsoleCtrlHandler(Dispatch, FALSE);
        s_handler = nullptr;
    }
}

}  // namespace sys
