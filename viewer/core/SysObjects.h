#pragma once

// Where the listener creates the shared objects of the debug-output protocol; abstract so that a
// test can refuse them (a viewer without administrator rights may not create Global\ objects).
#include <windows.h>

#include <string>

class NamedObjects {
public:
    virtual ~NamedObjects() = default;
    // As CreateFileMappingW and CreateEventW (auto-reset, not signalled) do: null with the error
    // in GetLastError, or the handle with ERROR_ALREADY_EXISTS there when the object existed.
    virtual HANDLE NewMapping(const std::wstring& name, DWORD size) = 0;
    virtual HANDLE NewEvent(const std::wstring& name) = 0;
    // The Windows session of this process: in session 0 the Global\ names are the session's own.
    virtual DWORD SessionOfThisProcess() = 0;
};

NamedObjects& SystemNamedObjects();
