// A second baseline of the start-up benchmark: a windowed program that does nothing but enter the
// single-threaded COM apartment that QMLicenseCmd.exe's main thread enters before its entry
// function. The difference to the empty program is what the apartment costs.
#include <objbase.h>
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return 0;
}
