#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/File.h"

namespace fake {

// An exclusive byte-range lock, held by one open handle of a file.
struct RangeLockHeld {
    platform::FileHandle handle;
    std::uint64_t offset;
    std::uint64_t length;
};

struct File {
    std::string bytes;
    std::uint32_t type = platform::kFileTypeDisk;  // what GetFileType reports
    std::vector<RangeLockHeld> locks;
};

struct FileState {
    // Files by their path as opened. As on Windows, a write into a range that another handle has
    // locked is refused, and a write that does not fit on the disk stops part-way.
    std::map<std::wstring, File> files;
    std::optional<std::uint64_t> diskFree;  // bytes left on the disk; none: no limit
    bool refuseFileOpen = false;            // OpenFileForWriting fails (a missing directory)
    bool exhaustMemoryOnAppend = false;     // OpenFileForWriting throws std::bad_alloc
    bool locksUnsupported = false;          // a file system without byte-range locks
    int openFiles = 0;                      // opened and not yet closed
    // Locks still held when their handle was closed: Windows releases them only some time later.
    int locksLeftAtClose = 0;
    // Runs before each write at the end of a file: what another writer does meanwhile.
    std::function<void()> onWrite;
};

}  // namespace fake
