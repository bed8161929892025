#pragma once

// The file behind --output: appended to, shared with readers (type, tail) and with renaming, so
// that it can become FILE.1 while it is open.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "RollingFile.h"

class OutputFile : public OutputFiles {
public:
    // Null, with the reason in problem, when FILE cannot be opened for appending.
    static std::unique_ptr<OutputFile> Open(const std::wstring& path, std::wstring& problem);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    uint64_t Size() const;
    void Append(std::string_view bytes) override;
    bool RollOver() override;

private:
    OutputFile(const std::wstring& path, HANDLE file) : m_path(path), m_file(file) {}
    const std::wstring m_path;
    HANDLE m_file;
};
