// Started by the last-chance tests: installs the program's last-chance handler, then lets the
// failure its argument names escape. At exit-time clean-up a static object writes a debug line,
// which shows that the handler ends the process through the ordinary exit.
#include <windows.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "entry/RunProgram.h"
#include "exception/Exception.h"
#include "log/DebugChannel.h"
#include "platform/LastChance.h"

namespace {

struct ExitTimeCleanUp {
    ~ExitTimeCleanUp() { DebugChannel::WriteLine(L"probe: exit-time clean-up ran"); }
} exitTimeCleanUp;

// A store to reserved memory that is not committed. Not to address 0: Wine maps the page at 0
// for a process of root.
void WriteToNoMemory() {
    void* reserved = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
    int* volatile target = static_cast<int*>(reserved);
    *target = 1;
}

void OnSecondThread(void (*failure)()) { std::thread(failure).join(); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    platform::InstallLastChanceHandler(CurrentDomain_UnhandledException);
    const std::wstring failure = argc > 1 ? argv[1] : L"";
    if (failure == L"main-access-violation") {
        WriteToNoMemory();
    } else if (failure == L"thread-access-violation") {
        OnSecondThread(WriteToNoMemory);
    } else if (failure == L"thread-exception") {
        OnSecondThread([] { throw Exception(L"escaped from a second thread"); });
    } else if (failure == L"thread-standard-exception") {
        // The euro sign of code page 1252, which widening byte by byte would not give.
        OnSecondThread([] { throw std::runtime_error("standard exception, \x80"); });
    } else if (failure == L"thread-other") {
        OnSecondThread([] { throw 7; });
    } else {
        return 2;
    }
    DebugChannel::WriteLine(L"probe: nothing escaped");
    return 0;
}
