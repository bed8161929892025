#pragma once

// The debug-output protocol as the tests read it for themselves: the names of its objects and the
// buffer's layout, spelled out apart from the program's own header, so that the tests' writers
// and listeners check the program against the protocol rather than against itself. Plain C++, so
// that host tests may name the objects too.
#include <cstdint>

namespace dbwintest {

constexpr wchar_t kWritersMutex[] = L"DBWinMutex";
constexpr wchar_t kBuffer[] = L"DBWIN_BUFFER";
constexpr wchar_t kBufferReady[] = L"DBWIN_BUFFER_READY";
constexpr wchar_t kDataReady[] = L"DBWIN_DATA_READY";
constexpr wchar_t kGlobal[] = L"Global\\";

// 4,096 bytes: a 4-byte process id, then up to 4,092 bytes of text with its terminating zero.
constexpr std::uint32_t kBufferBytes = 4096;
constexpr std::uint32_t kIdBytes = 4;
constexpr std::uint32_t kTextWithZeroBytes = 4092;

}  // namespace dbwintest
