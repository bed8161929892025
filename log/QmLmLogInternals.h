#pragma once

// Internals of the log unit, declared here only so that its tests can reach them; nothing else in
// the system calls them. The start-up computations run once, before the entry function.
#include <cstdint>
#include <string>

namespace LogInternals {

// Reads the text of valueName under subKey of the local-machine hive into buffer (bufferSize
// units, terminator included). False when the key or value cannot be read, the data is empty, or
// the text and its terminator do not fit.
bool ReadFromLocalMachineRegistry(const wchar_t* subKey, const wchar_t* valueName, wchar_t* buffer,
                                  std::uint32_t bufferSize, bool readFrom32BitView);

// The log file path: "Legacy.log" in the "Data" directory, else in the temporary directory; empty
// when neither can be had.
std::wstring GetLogFilePath();

// The executable's file name, with " *32" under WOW64, one byte per character; empty when it
// cannot be determined or holds a character above U+00FF.
std::string GetCurrentProcessName();

// The writer behind LogMessage, with the path and the tag as arguments instead of the module state.
void WriteRecord(const std::wstring& filePath, const std::string& processName,
                 const std::string& message, bool detailed);

}  // namespace LogInternals
