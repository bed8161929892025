#pragma once

// The executable file names of the processes that write debug output, looked up once per process.
#include <windows.h>

#include <map>
#include <string>

class ProcessNames {
public:
    ProcessNames() = default;
    ~ProcessNames();
    ProcessNames(const ProcessNames&) = delete;
    ProcessNames& operator=(const ProcessNames&) = delete;

    // The file name of the process's executable ("QMLicenseCmd.exe"), or empty when the process
    // cannot be opened (it has already ended, or we may not look at it).
    const std::wstring& NameOf(DWORD processId);

private:
    struct Known {
        HANDLE process;  // held open, so the id is not given to another process during the run
        std::wstring name;
    };
    std::map<DWORD, Known> m_known;
};
