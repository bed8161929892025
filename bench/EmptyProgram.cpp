// The baseline of the start-up benchmark: a windowed program that does nothing, built and run
// exactly as QMLicenseCmd.exe is.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
