// DebugStringWriter COUNT TEXT [GATE]: writes COUNT debug-output messages "TEXT 1" .. "TEXT COUNT",
// without line ends, through OutputDebugStringA (no debugger: they go to a listener); with GATE,
// first waits for the named event GATE, so that several writers start together. Prints how long
// the writing took and when it ended on the performance counter, both in microseconds, so that
// the caller's figures leave out the process start.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t* argv[]) {
    if (argc < 3) {
        fwprintf(stderr, L"usage: DebugStringWriter COUNT TEXT [GATE]\n");
        return 2;
    }
    const unsigned long count = wcstoul(argv[1], nullptr, 10);
    char text[256] = {};
    WideCharToMultiByte(CP_ACP, 0, argv[2], -1, text, sizeof(text) - 1, nullptr, nullptr);
    if (argc > 3) {
        const HANDLE gate = OpenEventW(SYNCHRONIZE, FALSE, argv[3]);
        if (gate == nullptr || WaitForSingleObject(gate, INFINITE) != WAIT_OBJECT_0) {
            fwprintf(stderr, L"DebugStringWriter: no gate %ls (error %lu)\n", argv[3],
                     GetLastError());
            return 2;
        }
        CloseHandle(gate);
    }
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (unsigned long i = 1; i <= count; ++i) {
        const std::string message = std::string(text) + " " + std::to_string(i);
        OutputDebugStringA(message.c_str());
    }
    QueryPerformanceCounter(&end);
    const auto micros = [&](LONGLONG ticks) {
        return ticks / frequency.QuadPart * 1000000 +
               ticks % frequency.QuadPart * 1000000 / frequency.QuadPart;
    };
    printf("%lld %lld\n", micros(end.QuadPart - start.QuadPart), micros(end.QuadPart));
    return 0;
}
