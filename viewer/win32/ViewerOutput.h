#pragma once

// What both modes of the viewer write: raw bytes to standard output, system error texts.
#include <windows.h>

#include <string>

// Writes every byte, at once (the handle is unbuffered); gives up when the handle refuses.
void WriteAll(HANDLE output, const char* bytes, DWORD size);

// The system's text for an error code, without its closing full stop and line end.
std::wstring SystemMessage(DWORD error);

// The usage line for both modes, on standard error.
void PrintUsage();
