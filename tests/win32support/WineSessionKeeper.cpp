// Holds a Wine session open for a test run. While a program that uses the desktop runs, Wine keeps
// the prefix's server, its services and its desktop process, so no test pays for starting them,
// and none waits for them to end. It says "ready" once it holds them; it ends when its session is
// stopped, or by itself after an hour so that a run nobody stopped leaves nothing behind for long.
#include <windows.h>

#include <cstdio>

int main() {
    // The first call that needs the desktop makes Wine start it and connects us to it.
    if (GetDesktopWindow() == nullptr) {
        return 1;
    }
    std::puts("ready");
    std::fflush(stdout);
    Sleep(60 * 60 * 1000);
    return 0;
}
