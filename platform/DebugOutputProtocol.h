#pragma once

// The debug-output protocol between writers and a listener, as Windows defines it: the names of
// its objects and the layout of the shared buffer. The program's writer and the viewer read it
// from here; the tests spell it out again for themselves (tests/win32support/DebugProtocol.h), so
// that a mistake here cannot hide in both.
#include <cstdint>

namespace dbwin {

// The writers take turns by this mutex; the listener creates the other three.
constexpr wchar_t kWritersMutex[] = L"DBWinMutex";
constexpr wchar_t kBuffer[] = L"DBWIN_BUFFER";
constexpr wchar_t kBufferReady[] = L"DBWIN_BUFFER_READY";  // the listener has freed the buffer
constexpr wchar_t kDataReady[] = L"DBWIN_DATA_READY";      // a writer has filled it
// Services and session-0 processes write to these names with this prefix.
constexpr wchar_t kGlobalPrefix[] = L"Global\\";

// The buffer: the writer's process id, then its text with a terminating zero.
constexpr std::uint32_t kBufferSize = 4096;
constexpr std::uint32_t kProcessIdSize = 4;
constexpr std::uint32_t kMaxTextBytes = kBufferSize - kProcessIdSize - 1;  // without the zero

}  // namespace dbwin
