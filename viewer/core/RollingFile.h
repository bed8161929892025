#pragma once

// --output FILE --max-size BYTES: lines are appended to FILE; once FILE has reached the size, it
// becomes FILE.1 (the one older file kept) and a new FILE is begun. When that cannot be done (a
// reader holds FILE without letting it be renamed), the lines go on into FILE and the next line
// tries again: no line is lost for a rollover.
#include <cstdint>
#include <string_view>

// The files themselves; abstract so that a test can refuse the rollover.
class OutputFiles {
public:
    virtual ~OutputFiles() = default;
    // Appends the bytes to FILE, all or nothing visible to the caller.
    virtual void Append(std::string_view bytes) = 0;
    // Renames FILE to FILE.1, replacing it, and begins a new, empty FILE; false leaves FILE as
    // it was.
    virtual bool RollOver() = 0;
};

class RollingFile {
public:
    // maxSize 0: FILE grows without limit. size: what FILE holds already.
    RollingFile(OutputFiles& files, uint64_t maxSize, uint64_t size)
        : m_files(files), m_maxSize(maxSize), m_size(size) {}

    // Whole lines, each ending in LF; as few appends as the size limit allows.
    void Write(std::string_view lines);

private:
    OutputFiles& m_files;
    const uint64_t m_maxSize;
    uint64_t m_size;
};
