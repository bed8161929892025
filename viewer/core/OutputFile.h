#pragma once

// The file behind --output: appended to, shared with readers (type, tail) and with renaming, so
// that it can become FILE.1 while it is open. Its lines stay whole: a write that stops part-way
// is cut back. When FILE no longer names it, the next write begins a new FILE; telling costs a
// look at its identity only after a name in its directory changed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "RollingFile.h"
#include "SysFiles.h"

class OutputFile : public OutputFiles {
public:
    // Null, with the reason in problem, when FILE cannot be opened for appending.
    static std::unique_ptr<OutputFile> Open(const std::wstring& path, std::wstring& problem);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    uint64_t Size() const;
    bool Append(std::string_view bytes) override;
    bool RollOver() override;
    std::optional<uint64_t> Follow() override;

private:
    explicit OutputFile(const std::wstring& path);
    // Takes file as the one written: its identity, to tell whether FILE still names it.
    void Use(sys::Handle file);
    // Watches FILE's directory anew: from now on, a change of its names is seen.
    void Rewatch();
    bool StillNamed() const;
    const std::wstring m_path;
    const std::wstring m_directory;
    sys::Handle m_file = nullptr;  // none while a new FILE could not be begun
    std::optional<sys::FileIdentity> m_identity;
    sys::Watch m_watch = nullptr;  // none while the directory cannot be watched
};
