// The least a debug-output listener can do, to measure QMDebugView --listen against: create the
// shared buffer and its events, and for each message copy it out, count it and hand the buffer
// back. Ctrl+C stops it; then it prints how many messages it took and how many bytes it copied.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "tests/win32support/DebugProtocol.h"

namespace {

HANDLE s_stop = nullptr;

BOOL WINAPI Stop(DWORD) {
    SetEvent(s_stop);
    return TRUE;
}

}  // namespace

int wmain() {
    const HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                              dbwintest::kBufferBytes, dbwintest::kBuffer);
    const HANDLE dataReady = CreateEventW(nullptr, FALSE, FALSE, dbwintest::kDataReady);
    const HANDLE bufferReady = CreateEventW(nullptr, FALSE, FALSE, dbwintest::kBufferReady);
    const char* view = static_cast<const char*>(
        MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, dbwintest::kBufferBytes));
    s_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (view == nullptr || dataReady == nullptr || bufferReady == nullptr || s_stop == nullptr) {
        fprintf(stderr, "MinimalListener: cannot listen (error %lu)\n", GetLastError());
        return 2;
    }
    SetConsoleCtrlHandler(Stop, TRUE);
    const HANDLE events[] = {dataReady, s_stop};
    unsigned long taken = 0;
    unsigned long long bytes = 0;
    char copy[dbwintest::kBufferBytes] = {};
    SetEvent(bufferReady);
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) {
        std::memcpy(copy, view, dbwintest::kIdBytes);
        const char* text = view + dbwintest::kIdBytes;
        const size_t length = strnlen(text, dbwintest::kTextWithZeroBytes);
        std::memcpy(copy + dbwintest::kIdBytes, text, length);
        SetEvent(bufferReady);
        ++taken;
        // Read back, so that the compiler keeps the copy the viewer also makes.
        bytes += static_cast<unsigned char>(copy[dbwintest::kIdBytes + length / 2]) + length;
    }
    printf("%lu %llu\n", taken, bytes);
    return 0;
}
