#pragma once

// --output FILE --max-size BYTES: lines are appended to FILE; once FILE has reached the size, it
// becomes FILE.1 (the one older file kept) and a new FILE is begun. When that cannot be done (a
// reader holds FILE without letting it be renamed), the lines go on into FILE and the next line
// tries again: no line is lost for a rollover.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// The files themselves; abstract so that a test can refuse the rollover.
class OutputFiles {
public:
    virtual ~OutputFiles() = default;
    // Appends the bytes to FILE, all or nothing: false when they could not all be written, and
    // then FILE is as it was before.
    virtual bool Append(std::string_view bytes) = 0;
    // Renames FILE to FILE.1, replacing it, and begins a new, empty FILE; false leaves FILE as
    // it was.
    virtual bool RollOver() = 0;
    // When FILE no longer names the file being written (deleted, or renamed by someone else),
    // begins a new FILE and returns its size; none while FILE is still the file written.
    virtual std::optional<uint64_t> Follow() = 0;
};

class RollingFile {
public:
    // maxSize 0: FILE grows without limit. size: what FILE holds already.
    RollingFile(OutputFiles& files, uint64_t maxSize, uint64_t size)
        : m_files(files), m_maxSize(maxSize), m_size(size) {}

    // Whole lines, each ending in LF; as few appends as the size limit allows. Returns how many
    // bytes are in FILE: all, or the lines before the first append that failed.
    size_t Write(std::string_view lines);

private:
    OutputFiles& m_files;
    const uint64_t m_maxSize;
    uint64_t m_size;
};
