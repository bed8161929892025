#pragma once

// A fake of the viewer's thin calls that behaves as Windows does, for the host tests: named
// objects in a session's namespaces, processes that end, writers that hand messages over through
// the protocol, one volume of files that may fill up, and standard output. It serves one thread.
// Reset() gives a fresh system; every call records what a test needs to see in one transcript.
#include <cstdint>
#include <string>
#include <vector>

#include "SysObjects.h"

namespace fakesys {

// No objects, processes or files; session 1, a volume with room enough, standard output a pipe.
void Reset();

// --- Objects ---
// This process's session. In session 0 the Global\ names lead to the session's own objects.
void SetSession(std::uint32_t session);
// Another program holds an object of this name: creating it finds it (kErrorAlreadyExists), or,
// with kErrorAccessDenied, is refused, as an object of another user's is (and as the Global\
// namespace is to a process without administrator rights).
void HeldByAnother(const std::wstring& name, std::uint32_t error);
// The names the viewer asked to create, in order.
std::vector<std::wstring> NamesAsked();
// A manual-reset event, the listener's stop event, that is signalled when a wait would block for
// ever instead (the user's Ctrl+C).
sys::Handle StopWhenIdle();

// --- Processes ---
// A running process of that executable.
void StartProcess(std::uint32_t id, const std::wstring& imagePath);
void EndProcess(std::uint32_t id);
// How many handles are open to the process (0 when it is gone).
size_t HandlesTo(std::uint32_t id);
// A process that writes these messages through the protocol of the namespace (prefix L"" or
// L"Global\\"), one each time the listener frees the buffer, in the order the writers were
// added; it ends as soon as its last message is in the buffer, as a writer that has nothing more
// to say does.
void AddWriter(std::uint32_t id, const std::wstring& imagePath, std::vector<std::string> messages,
               const std::wstring& prefix = L"");

// --- Files ---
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

// --- Time ---
// The fake's clock moves only when a test says so.
void LetTimePass(std::uint64_t milliseconds);

// --- All ---
// "SetEvent DBWIN_BUFFER_READY", "OpenProcess 7", "writes 7: text", "ends 7", ...
std::vector<std::string> Transcript();

}  // namespace fakesys
