#pragma once

// The executable file names of the processes that write debug output, looked up once per process.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "SysObjects.h"

class ProcessNames {
public:
    ProcessNames() = default;
    ~ProcessNames();
    ProcessNames(const ProcessNames&) = delete;
    ProcessNames& operator=(const ProcessNames&) = delete;

    // The file name of the process's executable ("QMLicenseCmd.exe"), or empty when the process
    // cannot be opened (it has already ended, or we may not look at it).
    std::wstring NameOf(std::uint32_t processId);

    // How many processes are held open; those that have ended are let go.
    size_t Held() const { return m_known.size(); }

private:
    struct Known {
        sys::Handle process;  // held open, so the id is not given to another process meanwhile
        std::wstring name;
    };
    void ForgetEnded();
    std::map<std::uint32_t, Known> m_known;
};
