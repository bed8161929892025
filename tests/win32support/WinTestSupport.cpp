#include "WinTestSupport.h"

#include <gtest/gtest.h>

#include <bcrypt.h>
#include <fcntl.h>
#include <io.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <stdexcept>

#include "DebugProtocol.h"

namespace wintest {
namespace {

const DWORD kPipeSize = 65536;
const DWORD kPipePollMs = 5;  // how long a child's output may wait in the pipe before we read it

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string(what) + " failed, error " +
                                 std::to_string(GetLastError()));
    }
}

REGSAM ViewFlag(RegistryView view) {
    return view == RegistryView::Bit32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
}

void RemoveTree(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(child.c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(path.c_str());
}

// Waits, up to kStuckMs each, for every process whose program lies below directory: a program
// that still runs keeps its file, and maybe others, from being removed. A test's directory may
// hold a program that it did not start itself (the application that a run opened).
void WaitForProgramsBelow(const std::wstring& directory) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::wstring below = directory + L"\\";
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        const HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE,
                                           entry.th32ProcessID);
        if (process == nullptr) {
            continue;
        }
        std::wstring image(32768, L'\0');
        DWORD size = static_cast<DWORD>(image.size());
        if (QueryFullProcessImageNameW(process, 0, image.data(), &size) && size > below.size() &&
            CompareStringOrdinal(image.data(), static_cast<int>(below.size()), below.data(),
                                 static_cast<int>(below.size()), TRUE) == CSTR_EQUAL) {
            WaitForSingleObject(process, kStuckMs);
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

// The name of an environment block entry; the hidden per-drive entries begin with '='.
std::wstring VariableName(const std::wstring& entry) {
    return entry.substr(0, entry.find(L'=', 1));
}

bool SameVariable(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// This process's environment with the given variables replaced or added, as CreateProcessW takes
// it: "NAME=value" entries, each ended by a zero, and one more zero at the end.
std::vector<wchar_t> EnvironmentBlock(const Environment& changes) {
    std::vector<std::wstring> entries;
    wchar_t* const current = GetEnvironmentStringsW();
    for (const wchar_t* entry = current; *entry != L'\0'; entry += wcslen(entry) + 1) {
        const std::wstring name = VariableName(entry);
        bool replaced = false;
        for (const auto& change : changes) {
            replaced = replaced || SameVariable(name, change.first);
        }
        if (!replaced) {
            entries.emplace_back(entry);
        }
    }
    FreeEnvironmentStringsW(current);
    for (const auto& change : changes) {
        entries.push_back(change.first + L"=" + change.second);
    }
    std::vector<wchar_t> block;
    for (const std::wstring& entry : entries) {
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

}  // namespace

std::wstring UniqueName(const std::wstring& prefix) {
    unsigned long long random = 0;
    const NTSTATUS status = BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(&random),
                                            sizeof(random), BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    SetLastError(static_cast<DWORD>(status));
    Check(BCRYPT_SUCCESS(status), "BCryptGenRandom");
    wchar_t digits[17] = {};
    swprintf(digits, 17, L"%016llx", random);
    return prefix + digits;
}

TempDirectory::TempDirectory() {
    wchar_t temp[MAX_PATH + 1] = {};
    Check(GetTempPathW(MAX_PATH + 1, temp) != 0, "GetTempPathW");
    // Made, never removed first and then made: what an earlier test left is not ours to remove.
    bool made = false;
    for (int attempt = 0; attempt < 10 && !made; ++attempt) {
        m_path = UniqueName(std::wstring(temp) + L"qmtest-");
        made = CreateDirectoryW(m_path.c_str(), nullptr) != FALSE;
        if (!made && GetLastError() != ERROR_ALREADY_EXISTS) {
            break;
        }
    }
    Check(made, "CreateDirectoryW");
}

TempDirectory::~TempDirectory() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (test == nullptr || !test->result()->Failed()) {
        WaitForProgramsBelow(m_path);
        RemoveTree(m_path);
    }
}

void SetLicenceManagerValue(RegistryView view, const std::wstring& name, DWORD type,
                            const void* data, DWORD size) {
    HKEY key = nullptr;
    Check(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kLicenceManagerKey, 0, nullptr, 0,
                          KEY_SET_VALUE | ViewFlag(view), nullptr, &key, nullptr) == ERROR_SUCCESS,
          "RegCreateKeyExW");
    const LONG result =
        RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
    SetLastError(result);
    Check(result == ERROR_SUCCESS, "RegSetValueExW");
}

void SetLicenceManagerString(RegistryView view, const std::wstring& name, const std::wstring& value,
                             DWORD type) {
    SetLicenceManagerValue(view, name, type, value.c_str(),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void DeleteLicenceManagerKey(RegistryView view) {
    HKEY parent = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quellmark", 0,
                      KEY_ALL_ACCESS | ViewFlag(view), &parent) != ERROR_SUCCESS) {
        return;
    }
    RegDeleteTreeW(parent, L"License Manager");
    RegCloseKey(parent);
    // A key that holds other keys is not deleted.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Quellmark", ViewFlag(view), 0);
}

ScopedLicenceManagerKey::ScopedLicenceManagerKey() {
    DeleteLicenceManagerKey(RegistryView::Bit32);
    DeleteLicenceManagerKey(RegistryView::Bit64);
}

ScopedLicenceManagerKey::~ScopedLicenceManagerKey() {
    DeleteLicenceManagerKey(RegistryView::Bit32);
    DeleteLicenceManagerKey(RegistryView::Bit64);
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const std::wstring& name, const wchar_t* value)
    : m_name(name) {
    const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (size != 0) {
        std::wstring previous(size, L'\0');
        previous.resize(GetEnvironmentVariableW(name.c_str(), previous.data(), size));
        m_previous = previous;
    }
    Check(SetEnvironmentVariableW(name.c_str(), value) != FALSE || value == nullptr,
          "SetEnvironmentVariableW");
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    SetEnvironmentVariableW(m_name.c_str(), m_previous ? m_previous->c_str() : nullptr);
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::wstring& directory) {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    m_previous.assign(size, L'\0');
    m_previous.resize(GetCurrentDirectoryW(size, m_previous.data()));
    Check(SetCurrentDirectoryW(directory.c_str()) != FALSE, "SetCurrentDirectoryW");
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() { SetCurrentDirectoryW(m_previous.c_str()); }

namespace {

// An inheritable copy of a handle for a child, or null when there is none.
HANDLE InheritableCopy(HANDLE handle) {
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

}  // namespace

bool TakeWhatIsThere(HANDLE readEnd, std::string& output) {
    DWORD available = 0;
    while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr)) {
        if (available == 0) {
            return true;
        }
        char buffer[4096];
        DWORD read = 0;
        if (!ReadFile(readEnd, buffer, available < sizeof(buffer) ? available : sizeof(buffer),
                      &read, nullptr)) {
            return false;
        }
        output.append(buffer, read);
    }
    return false;
}

PROCESS_INFORMATION StartWithStandardHandles(const std::wstring& commandLine, HANDLE output,
                                             HANDLE error, const Environment& environment) {
    // The child inherits its three standard handles and nothing else: not the pipes of another
    // child that a second thread of ours is starting at the same time, for one.
    const HANDLE input = InheritableCopy(GetStdHandle(STD_INPUT_HANDLE));
    const HANDLE childOutput =
        InheritableCopy(output != nullptr ? output : GetStdHandle(STD_OUTPUT_HANDLE));
    const HANDLE childError =
        InheritableCopy(error != nullptr ? error : GetStdHandle(STD_ERROR_HANDLE));
    std::vector<HANDLE> inherited;
    for (const HANDLE handle : {input, childOutput, childError}) {
        if (handle != nullptr) {
            inherited.push_back(handle);
        }
    }
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> attributeMemory(size);
    const auto attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeMemory.data());
    Check(InitializeProcThreadAttributeList(attributes, 1, 0, &size) != FALSE,
          "InitializeProcThreadAttributeList");
    Check(UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                    inherited.data(), inherited.size() * sizeof(HANDLE), nullptr,
                                    nullptr) != FALSE,
          "UpdateProcThreadAttribute");

    std::vector<wchar_t> block = EnvironmentBlock(environment);
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof(startup);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdOutput = childOutput;
    startup.StartupInfo.hStdError = childError;
    startup.StartupInfo.hStdInput = input;
    startup.lpAttributeList = attributes;
    PROCESS_INFORMATION process = {};
    std::wstring mutableCommandLine = commandLine;
    const BOOL started = CreateProcessW(nullptr, mutableCommandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
                                        block.data(), nullptr, &startup.StartupInfo, &process);
    const DWORD startError = GetLastError();
    DeleteProcThreadAttributeList(attributes);
    for (const HANDLE handle : inherited) {
        CloseHandle(handle);
    }
    SetLastError(startError);
    return started ? process : PROCESS_INFORMATION{};
}

ProcessResult RunProcess(const std::wstring& commandLine, const Environment& environment) {
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, FALSE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    Check(CreatePipe(&readEnd, &writeEnd, &inherit, kPipeSize) != FALSE, "CreatePipe");
    const PROCESS_INFORMATION process =
        StartWithStandardHandles(commandLine, writeEnd, nullptr, environment);
    const DWORD startError = GetLastError();
    CloseHandle(writeEnd);
    SetLastError(startError);
    if (process.hProcess == nullptr) {
        CloseHandle(readEnd);
    }
    Check(process.hProcess != nullptr, "CreateProcessW");

    // Read while the child runs, so that it never waits for room in the pipe. Once it has ended,
    // take only what is already there: whatever inherited the pipe from the child (Wine starts
    // its desktop and services on demand from the program that first needs them) may keep it
    // open long after, so its end is never waited for.
    ProcessResult result;
    result.processId = process.dwProcessId;
    bool exited = false;
    while (TakeWhatIsThere(readEnd, result.output) && !exited) {
        exited = WaitForSingleObject(process.hProcess, kPipePollMs) == WAIT_OBJECT_0;
    }
    CloseHandle(readEnd);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return result;
}

bool UnderWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

std::string SystemName() {
    using WineGetVersion = const char*(__cdecl*)();
    const auto version = reinterpret_cast<WineGetVersion>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
    return version != nullptr ? std::string("Wine ") + version() : std::string("Windows");
}

namespace {

// Starts a Unix program on the Unix file behind path through Wine's start /unix, which does not
// wait for it.
bool RunOnUnixFile(const std::wstring& program, const std::wstring& path) {
    using UnixFileName = char*(CDECL*)(const wchar_t*);
    const auto unixFileName = reinterpret_cast<UnixFileName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = unixFileName != nullptr ? unixFileName(path.c_str()) : nullptr;
    if (unixPath == nullptr) {
        return false;
    }
    const std::wstring command =
        L"start.exe /wait /unix " + program + L" \"" + FromUtf8(unixPath) + L"\"";
    HeapFree(GetProcessHeap(), 0, unixPath);
    return RunProcess(command).exitCode == 0;
}

}  // namespace

bool SetUnixImmutable(const std::wstring& path, bool immutable) {
    return RunOnUnixFile(immutable ? L"/usr/bin/chattr +i" : L"/usr/bin/chattr -i", path);
}

bool Listed(const std::wstring& path) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(search);
    return true;
}

namespace {

// start /unix returns before the Unix program has done its work.
bool WaitUntilListed(const std::wstring& path, bool listed) {
    for (DWORD waited = 0; waited < kStuckMs && Listed(path) != listed; waited += 10) {
        Sleep(10);
    }
    return Listed(path) == listed;
}

}  // namespace

UnixFifo::UnixFifo(const std::wstring& path) : m_path(path) {
    m_made = RunOnUnixFile(L"/usr/bin/mkfifo", path) && WaitUntilListed(path, true);
}

UnixFifo::~UnixFifo() {
    if (m_made) {
        RunOnUnixFile(L"/usr/bin/unlink", m_path);
        WaitUntilListed(m_path, false);
    }
}

std::wstring SmallDisk() {
    wchar_t value[MAX_PATH + 1] = {};
    const DWORD length = GetEnvironmentVariableW(L"QM_SMALL_DISK", value, MAX_PATH + 1);
    std::wstring path = length > 0 && length <= MAX_PATH ? value : L"";
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

void FillDisk(const std::wstring& path) {
    const HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    const std::string block(4096, 'f');
    DWORD written = 0;
    while (WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr) &&
           written == block.size()) {
    }
    while (WriteFile(file, "f", 1, &written, nullptr) && written == 1) {
    }
    CloseHandle(file);
}

namespace {

bool RemoveOnUnix(const std::wstring& program, const std::wstring& path) {
    if (!RunOnUnixFile(program, path)) {
        return false;
    }
    for (DWORD waited = 0; waited < kStuckMs && FileExists(path); waited += 10) {
        Sleep(10);
    }
    return !FileExists(path);
}

}  // namespace

bool RemoveUnixFile(const std::wstring& path) { return RemoveOnUnix(L"/bin/rm -f", path); }

bool RemoveUnixDirectory(const std::wstring& path) { return RemoveOnUnix(L"/bin/rm -rf", path); }

HANDLE StartProcess(const std::wstring& commandLine) {
    std::wstring mutableCommandLine = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;  // none: what it prints goes nowhere
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, mutableCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

bool WaitOrEnd(HANDLE process, DWORD timeoutMs) {
    if (WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0) {
        return true;
    }
    TerminateProcess(process, 3);
    WaitForSingleObject(process, INFINITE);
    return false;
}

bool DebugOutputListenerReady(const std::wstring& prefix) {
    const HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, (prefix + dbwintest::kBufferReady).c_str());
    if (event == nullptr) {
        return false;
    }
    // Closed at once: a handle of ours would keep the event alive after the listener.
    CloseHandle(event);
    return true;
}

namespace {
BOOL WINAPI IgnoreCtrlEvent(DWORD) { return TRUE; }
}  // namespace

bool ShareAFreshConsole() {
    static const bool done = [] {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
        const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
        FreeConsole();
        const bool allocated = AllocConsole() != FALSE;
        SetStdHandle(STD_INPUT_HANDLE, input);
        SetStdHandle(STD_OUTPUT_HANDLE, output);
        SetStdHandle(STD_ERROR_HANDLE, error);
        SetConsoleCtrlHandler(IgnoreCtrlEvent, TRUE);
        return allocated;
    }();
    return done;
}

bool PressCtrlC() { return GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != FALSE; }

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

void UseBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

std::wstring ProgramPath() {
    wchar_t path[32768] = {};
    GetModuleFileNameW(nullptr, path, 32768);
    return path;
}

std::wstring ProgramName() {
    const std::wstring path = ProgramPath();
    return path.substr(path.find_last_of(L"\\/") + 1);
}

std::wstring BuildDirectory() {
    const std::wstring path = ProgramPath();
    return path.substr(0, path.find_last_of(L"\\/"));
}

std::string ReadFileBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::string();
    }
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) {
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    return bytes;
}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    Check(file != INVALID_HANDLE_VALUE, "CreateFileW");
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    Check(ok && written == bytes.size(), "WriteFile");
}

std::string Narrow(const std::wstring& text, UINT codePage, DWORD flags) {
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), length, narrow.data(), size, nullptr,
                        nullptr);
    return narrow;
}

std::string ToUtf8(const std::wstring& text) { return Narrow(text, CP_UTF8); }

std::wstring FromUtf8(const std::string& text) {
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
    return wide;
}

namespace {

std::vector<std::string> SplitLines(const std::string& text, const std::string& lineEnd) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(lineEnd, start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + lineEnd.size();
    }
    return lines;
}

}  // namespace

std::vector<std::string> SplitCrLfLines(const std::string& text) {
    return SplitLines(text, "\r\n");
}

std::vector<std::string> SplitLfLines(const std::string& text) { return SplitLines(text, "\n"); }

}  // namespace wintest
