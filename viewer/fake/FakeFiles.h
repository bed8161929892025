#pragma once

// The fake of SysFiles.h: one volume of files in directories, which may fill up, and standard
// output.
#include <cstdint>
#include <string>

namespace fakesys {

// The free bytes of the volume that every file lies on.
void SetFreeSpace(std::uint64_t bytes);
std::string Content(const std::wstring& path);  // empty when the path names no file
// Another program deletes the name at once (the file lives on while a handle holds it, as with
// the newer Windows' delete and a file removed beside Wine), or renames it.
void Delete(const std::wstring& path);
void Rename(const std::wstring& from, const std::wstring& to);
// DeleteFileW as the older Windows do it: while a handle holds the file, its name stays, delete
// pending, and cannot be opened, looked at or made anew; the last close takes the name away.
void DeleteLeavingItPending(const std::wstring& path);
// Another program makes a new file of these bytes under the name, replacing what it named. A file
// made (so also by the viewer) under a name that lost its file at most 15 s before on the fake's
// clock takes that file's creation time, as Windows' tunnelling gives it.
void Put(const std::wstring& path, const std::string& bytes);
std::uint64_t CreationTime(const std::wstring& path);  // FILETIME; 0 when it names no file
// RemoveDirectoryW of C:\Logs\ (the closing backslash included): false while a name is in
// it. Until it is made again, nothing can be opened or watched in it.
bool RemoveDirectory(const std::wstring& directory);
void MakeDirectory(const std::wstring& directory);
// How many handles are open to files.
size_t FileHandles();

// Standard output: a pipe that is read as fast as it is written, unless a test says otherwise.
// A file on the volume instead (the viewer run with > FILE): it takes what fits, as FILE does.
void StandardOutputToFile();
// The pipe's reader has gone: every later write fails and writes nothing, for good.
void StandardOutputReaderGone();
// What was written to it.
std::string StandardOutputText();

}  // namespace fakesys
