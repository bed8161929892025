#include "FakePlatform.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <iostream>
#include <iterator>
#include <new>

#include "Exception.h"
#include "Quellmark/StandInJournal.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Com.h"
#include "platform/CriticalSection.h"
#include "platform/Culture.h"
#include "platform/File.h"
#include "platform/LastChance.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/TempPath.h"

namespace fake {
namespace {

void Record(Channel channel, std::string text, std::wstring path = {}) {
    if (Get().recordEvents) {
        Get().events.push_back({channel, std::move(text), std::move(path)});
    }
}

void RecordJournalLine(const std::string& line) { Record(Channel::Licensing, line); }

struct RegistryHandle {
    std::wstring subKey;
};

// As ExpandEnvironmentStringsW: %NAME% of a set variable replaced, any other left as written.
std::wstring Expand(const std::wstring& text) {
    std::wstring expanded;
    size_t at = 0;
    for (size_t open; (open = text.find(L'%', at)) != std::wstring::npos;) {
        const size_t close = text.find(L'%', open + 1);
        if (close == std::wstring::npos) {
            break;
        }
        const auto variable = Get().environment.find(text.substr(open + 1, close - open - 1));
        expanded += text.substr(at, open - at);
        expanded += variable != Get().environment.end() ? variable->second
                                                        : text.substr(open, close - open + 1);
        at = close + 1;
    }
    return expanded + text.substr(at);
}

// A character (a code point) lower-cased as Windows' invariant rules lower it.
std::uint32_t InvariantLowerCase(std::uint32_t character) {
    struct Mapping {
        std::uint32_t character;
        std::uint32_t lower;
    };
    // Every character that Windows' invariant lower-casing changes, in order.
    static const Mapping kTable[] = {
#include "InvariantLowerCase.inc"
    };
    // The first plane by index, since the fuzz run lower-cases every flag name.
    static const std::vector<std::uint32_t> kFirstPlane = [] {
        std::vector<std::uint32_t> plane(0x10000);
        for (std::uint32_t c = 0; c < plane.size(); ++c) {
            plane[c] = c;
        }
        for (const Mapping& m : kTable) {
            if (m.character < plane.size()) {
                plane[m.character] = m.lower;
            }
        }
        return plane;
    }();
    if (character < kFirstPlane.size()) {
        return kFirstPlane[character];
    }
    const Mapping* found =
        std::lower_bound(std::begin(kTable), std::end(kTable), character,
                         [](const Mapping& m, std::uint32_t c) { return m.character < c; });
    return found != std::end(kTable) && found->character == character ? found->lower : character;
}

}  // namespace

Platform& Get() {
    static Platform* platform = [] {
        Quellmark::LicenseManagement::StandIn::SetJournalObserver(RecordJournalLine);
        return new Platform();
    }();
    return *platform;
}

void Reset() { Get() = Platform(); }

RegistryValue StringValue(const std::wstring& text, std::uint32_t type) {
    RegistryValue value{{}, type};
    for (const wchar_t unit : text) {
        value.data.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<std::uint8_t>((unit >> 8) & 0xFF));
    }
    value.data.insert(value.data.end(), {0, 0});
    return value;
}

std::vector<std::string> Platform::Lines(Channel channel) const {
    std::vector<std::string> lines;
    for (const Event& event : events) {
        if (event.channel == channel) {
            lines.push_back(event.text);
        }
    }
    return lines;
}

std::vector<std::string> Platform::Transcript() const {
    static const char* const names[] = {"debug", "log", "licensing", "shell", "com", "eventlog"};
    std::vector<std::string> lines;
    for (const Event& event : events) {
        lines.push_back(std::string(names[static_cast<int>(event.channel)]) + ": " + event.text);
    }
    return lines;
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    for (const wchar_t wc : text) {
        const auto c = static_cast<std::uint32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        std::uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (size_t k = 1; k <= extra && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        out += static_cast<wchar_t>(code);
        i += extra + 1;
    }
    return out;
}

}  // namespace fake

namespace platform {

using fake::Channel;
using fake::Get;

std::string NarrowByCodePage(const wchar_t* text) {
    if (text == nullptr) {
        throw Exception(L"NULLPTR is not supported for this conversion.");
    }
    if (Get().refuseNarrowing) {
        throw Exception(
            L"Conversion from WideChar to MultiByte failed.  Please check the content of the "
            L"string and/or locale settings.");
    }
    // A Latin-1 code page: the units up to 0xFF keep their value, the rest become '?'.
    std::string narrow;
    for (const wchar_t* c = text; *c != L'\0'; ++c) {
        narrow += static_cast<std::uint32_t>(*c) <= 0xFF ? static_cast<char>(*c) : '?';
    }
    return narrow;
}

std::wstring WidenFromAnsiCodePage(const char* text) {
    std::wstring wide;
    for (const char* c = text; *c != '\0'; ++c) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    }
    return wide;
}

long RegOpenLocalMachineKey(const wchar_t* subKey, std::uint32_t access, RegistryKey* key) {
    Get().lastAccess = access;
    if (Get().registry.count(subKey) == 0) {
        return kErrorFileNotFound;
    }
    ++Get().openKeys;
    *key = new fake::RegistryHandle{subKey};
    return kErrorSuccess;
}

long RegQueryValueBytes(RegistryKey key, const wchar_t* valueName, std::uint8_t* data,
                        std::uint32_t* dataSize) {
    const auto& values = Get().registry[static_cast<fake::RegistryHandle*>(key)->subKey];
    const auto found = values.find(valueName);
    if (found == values.end()) {
        return kErrorFileNotFound;
    }
    const auto& bytes = found->second.data;
    if (data == nullptr) {  // as Windows: a size query, which succeeds
        *dataSize = static_cast<std::uint32_t>(bytes.size());
        return kErrorSuccess;
    }
    if (bytes.size() > *dataSize) {
        *dataSize = static_cast<std::uint32_t>(bytes.size());
        return kErrorMoreData;
    }
    if (!bytes.empty()) {  // an empty vector may hold no buffer at all
        std::memcpy(data, bytes.data(), bytes.size());
    }
    *dataSize = static_cast<std::uint32_t>(bytes.size());
    return kErrorSuccess;
}

long RegCloseKey(RegistryKey key) {
    --Get().openKeys;
    delete static_cast<fake::RegistryHandle*>(key);
    return kErrorSuccess;
}

namespace {

bool ReadString(const std::map<std::wstring, std::map<std::wstring, fake::RegistryValue>>& hive,
                const wchar_t* subKey, const wchar_t* valueName, std::wstring& value) {
    const auto key = hive.find(subKey);
    if (key == hive.end()) {
        return false;
    }
    const auto found = key->second.find(valueName);
    if (found == key->second.end() ||
        (found->second.type != kRegSz && found->second.type != kRegExpandSz)) {
        return false;
    }
    // As RegGetValueW: the text up to its first zero, a missing terminator supplied.
    const auto& bytes = found->second.data;
    std::wstring text;
    for (size_t i = 0; i + 1 < bytes.size() && (bytes[i] != 0 || bytes[i + 1] != 0); i += 2) {
        text += static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
    }
    value = found->second.type == kRegExpandSz ? fake::Expand(text) : text;
    return true;
}

}  // namespace

bool ReadLocalMachineString32(const wchar_t* subKey, const wchar_t* valueName,
                              std::wstring& value) {
    return ReadString(Get().registry, subKey, valueName, value);
}

bool ReadCurrentUserString(const wchar_t* subKey, const wchar_t* valueName, std::wstring& value) {
    return ReadString(Get().currentUserRegistry, subKey, valueName, value);
}

void ShellExecuteFile(const wchar_t* verb, const wchar_t* file, int showMode) {
    fake::Record(Channel::Shell,
                 fake::ToUtf8(verb) + " " + fake::ToUtf8(file) + " " + std::to_string(showMode));
}

long CoInitializeEx(std::uint32_t flags) {
    fake::Record(Channel::Com, "CoInitializeEx " + std::to_string(flags));
    return 0;
}

void CoUninitialize() { fake::Record(Channel::Com, "CoUninitialize"); }

std::wstring CurrentCultureName() { return Get().currentCulture; }
std::wstring CurrentUICultureName() { return Get().currentUICulture; }

bool CultureNameFromLcid(std::uint32_t lcid, std::wstring& name) {
    if (lcid == 0 || lcid == 0x0400) {
        name = Get().userDefaultCulture;
        return true;
    }
    const auto found = Get().cultures.find(lcid);
    if (found == Get().cultures.end()) {
        return false;
    }
    name = found->second;
    return true;
}

std::wstring ToLowerInvariant(const std::wstring& text) {
    // A host text holds a character beyond the first plane as one unit or, taken from UTF-16, as
    // a pair of surrogates; Windows lower-cases the pair as the character it stands for.
    std::wstring lower;
    lower.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto unit = static_cast<std::uint32_t>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<std::uint32_t>(text[i + 1]) : 0;
        if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            const std::uint32_t character =
                fake::InvariantLowerCase(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
            lower += static_cast<wchar_t>(0xD800 + ((character - 0x10000) >> 10));
            lower += static_cast<wchar_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
            ++i;
        } else {
            lower += static_cast<wchar_t>(fake::InvariantLowerCase(unit));
        }
    }
    return lower;
}

bool CurrentLocalTime(std::tm& local) {
    if (Get().localTime && !Get().refuseLocalTime) {
        local = *Get().localTime;
        return true;
    }
    const std::time_t now = std::time(nullptr);
    const std::tm* converted = std::localtime(&now);
    if (Get().refuseLocalTime || converted == nullptr) {
        return false;
    }
    local = *converted;
    return true;
}

std::uint32_t CurrentProcessId() { return Get().processId; }
std::uint32_t CurrentThreadId() { return Get().threadId; }

bool QueryCurrentProcessImageName(wchar_t* buffer, std::uint32_t* size) {
    if (!Get().imagePath || Get().imagePath->size() + 1 > *size) {
        return false;
    }
    Get().imagePath->copy(buffer, Get().imagePath->size());
    buffer[Get().imagePath->size()] = L'\0';
    *size = static_cast<std::uint32_t>(Get().imagePath->size());
    return true;
}

bool IsCurrentProcessWow64(bool* wow64) {
    if (!Get().wow64) {
        return false;
    }
    *wow64 = *Get().wow64;
    return true;
}

std::uint32_t QueryTempPath(std::uint32_t capacity, wchar_t* buffer) {
    if (!Get().tempPath) {
        return 0;
    }
    if (Get().tempPath->size() + 1 > capacity) {
        // As GetTempPathW: the size needed, terminator included, and nothing written.
        return static_cast<std::uint32_t>(Get().tempPath->size() + 1);
    }
    Get().tempPath->copy(buffer, Get().tempPath->size());
    buffer[Get().tempPath->size()] = L'\0';
    return static_cast<std::uint32_t>(Get().tempPath->size());
}

void InitializeCriticalSection(CriticalSectionObject*) {}
void DeleteCriticalSection(CriticalSectionObject*) {}
void EnterCriticalSection(CriticalSectionObject* section) {
    section->mutex.lock();
    ++Get().heldLocks;
}
void LeaveCriticalSection(CriticalSectionObject* section) {
    --Get().heldLocks;
    section->mutex.unlock();
}

namespace {

struct OpenFile {
    std::wstring path;
};

fake::File& FileOf(FileHandle handle) { return Get().files[static_cast<OpenFile*>(handle)->path]; }

// The end of a range, saturated: a lock over the whole file reaches the last offset.
std::uint64_t End(std::uint64_t offset, std::uint64_t length) {
    return length > UINT64_MAX - offset ? UINT64_MAX : offset + length;
}

bool Overlap(std::uint64_t offset, std::uint64_t length, const fake::RangeLockHeld& lock) {
    return offset < End(lock.offset, lock.length) && lock.offset < End(offset, length);
}

}  // namespace

FileHandle OpenFileForWriting(const std::wstring& path) {
    if (Get().exhaustMemoryOnAppend) {
        throw std::bad_alloc();
    }
    if (Get().refuseFileOpen) {
        return nullptr;
    }
    Get().files[path];  // OPEN_ALWAYS
    ++Get().openFiles;
    return new OpenFile{path};
}

bool CloseFile(FileHandle file) {
    auto& locks = FileOf(file).locks;
    for (auto lock = locks.begin(); lock != locks.end();) {
        if (lock->handle == file) {
            ++Get().locksLeftAtClose;
            lock = locks.erase(lock);
        } else {
            ++lock;
        }
    }
    --Get().openFiles;
    delete static_cast<OpenFile*>(file);
    return true;
}

std::uint32_t FileType(FileHandle file) { return FileOf(file).type; }

RangeLock TryLockRange(FileHandle file, std::uint64_t offset, std::uint64_t length) {
    fake::File& target = FileOf(file);
    if (Get().locksUnsupported || target.type != kFileTypeDisk) {
        return RangeLock::Unsupported;
    }
    // As Windows: an exclusive lock overlaps no other lock, not even one of the same handle.
    for (const fake::RangeLockHeld& lock : target.locks) {
        if (Overlap(offset, length, lock)) {
            return RangeLock::HeldElsewhere;
        }
    }
    target.locks.push_back({file, offset, length});
    return RangeLock::Taken;
}

void UnlockRange(FileHandle file, std::uint64_t offset, std::uint64_t length) {
    auto& locks = FileOf(file).locks;
    for (auto lock = locks.begin(); lock != locks.end(); ++lock) {
        if (lock->handle == file && lock->offset == offset && lock->length == length) {
            locks.erase(lock);
            return;
        }
    }
}

bool FileSize(FileHandle file, std::uint64_t& size) {
    size = FileOf(file).bytes.size();
    return true;
}

bool WriteAtEnd(FileHandle file, const char* data, std::uint32_t size, std::uint32_t& written) {
    if (Get().onWrite) {
        Get().onWrite();
    }
    written = 0;
    fake::File& target = FileOf(file);
    for (const fake::RangeLockHeld& lock : target.locks) {
        if (lock.handle != file && Overlap(target.bytes.size(), size, lock)) {
            return false;  // ERROR_LOCK_VIOLATION, nothing written
        }
    }
    const std::uint64_t room = Get().diskFree.value_or(UINT64_MAX);
    written = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, room));
    target.bytes.append(data, written);
    if (Get().diskFree) {
        *Get().diskFree -= written;
    }
    if (written < size) {
        return false;  // ERROR_DISK_FULL
    }
    // The transcript holds whole appends; one that stopped part-way shows in the file alone.
    fake::Record(Channel::Log, std::string(data, size), static_cast<OpenFile*>(file)->path);
    return true;
}

bool Truncate(FileHandle file, std::uint64_t size) {
    std::string& bytes = FileOf(file).bytes;
    if (Get().diskFree) {
        *Get().diskFree += bytes.size() - std::min<std::uint64_t>(size, bytes.size());
    }
    bytes.resize(size);
    return true;
}

std::uint64_t TickCountMs() { return Get().tickCount; }

void SleepMs(std::uint32_t milliseconds) {
    Get().tickCount += milliseconds;
    if (Get().onSleep) {
        Get().onSleep();
    }
}

namespace {
LastChanceHandler installedHandler = nullptr;
void OnTerminate() { installedHandler(std::current_exception()); }
}  // namespace

void InstallLastChanceHandler(LastChanceHandler handler) {
    installedHandler = handler;
    std::set_terminate(OnTerminate);
}

void ExitAfterCleanUp(int exitCode) { std::exit(exitCode); }

}  // namespace platform
