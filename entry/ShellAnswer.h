#pragma once

#include <cstdint>
#include <string>

// What ShellExecuteW answered for a file (platform::ShellExecuteFile), for the run's event.

// The shell opened the file: its answer is above 32.
bool ShellOpened(std::intptr_t answer);

// Why the shell did not open file, as one sentence: the file and the answer in words, then the
// answer's number, which ERROR_* and SE_ERR_* values share.
std::wstring ShellRefusal(const std::wstring& file, std::intptr_t answer);
