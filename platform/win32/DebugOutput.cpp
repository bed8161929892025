#include "platform/DebugOutput.h"

#include "platform/DebugOutputProtocol.h"

#include <windows.h>

#include <sddl.h>

#include <algorithm>
#include <cstring>

#include "platform/DebugMessagePieces.h"

namespace platform {
namespace {

static_assert(dbwin::kProcessIdSize == sizeof(DWORD));
constexpr size_t kMaxTextBytes = dbwin::kMaxTextBytes;

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (m_handle != nullptr) {
            ::CloseHandle(m_handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE Get() const { return m_handle; }

private:
    HANDLE m_handle;
};

class View {
public:
    explicit View(HANDLE mapping) : m_address(::MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0)) {}
    ~View() {
        if (m_address != nullptr) {
            ::UnmapViewOfFile(m_address);
        }
    }
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    char* Get() const { return static_cast<char*>(m_address); }

private:
    void* m_address;
};

// The writers' mutex, created by the first writer. Waiting for it and releasing it need only
// SYNCHRONIZE, all that other writers may grant; made here, it grants that to every process of
// the session, as the system's own writers make it.
HANDLE OpenWritersMutex() {
    HANDLE mutex = ::OpenMutexW(SYNCHRONIZE, FALSE, dbwin::kWritersMutex);
    if (mutex != nullptr) {
        return mutex;
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(
            L"D:(A;;GA;;;SY)(A;;GA;;;BA)(A;;0x00120001;;;WD)", SDDL_REVISION_1, &descriptor,
            nullptr)) {
        return nullptr;
    }
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor, FALSE};
    mutex = ::CreateMutexW(&attributes, FALSE, dbwin::kWritersMutex);
    ::LocalFree(descriptor);
    return mutex;
}

// As OutputDebugStringW: up to the first zero, in the ANSI code page with its best fit.
std::string NarrowForTheChannel(const std::wstring& text) {
    const int length = static_cast<int>(wcsnlen(text.c_str(), text.size()));
    const int size =
        ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), length, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

// In the ANSI code page: double-byte pairs there, or UTF-8 where that is the ANSI code page.
std::size_t AnsiCharacterLength(unsigned char first) {
    if (::GetACP() == CP_UTF8) {
        return first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    }
    return ::IsDBCSLeadByte(first) ? 2 : 1;
}

class Stopwatch {
public:
    std::uint32_t Elapsed() const {
        return static_cast<std::uint32_t>(
            std::min<ULONGLONG>(::GetTickCount64() - m_start, 0xFFFFFFFFu));
    }

private:
    const ULONGLONG m_start = ::GetTickCount64();
};

}  // namespace

bool IsDebuggerPresent() { return ::IsDebuggerPresent() != FALSE; }

void WriteDebugLineToDebugger(const std::wstring& text) {
    ::OutputDebugStringW((text + L"\r\n").c_str());
}

ListenerOffer OfferDebugLineToListener(const std::wstring& text,
                                       std::uint32_t timeoutMilliseconds) {
    const Stopwatch stopwatch;
    const Handle mapping(::OpenFileMappingW(FILE_MAP_WRITE, FALSE, dbwin::kBuffer));
    if (mapping.Get() == nullptr) {
        return {ListenerHandOver::NoListener, stopwatch.Elapsed()};
    }
    const View buffer(mapping.Get());
    const Handle bufferReady(::OpenEventW(SYNCHRONIZE, FALSE, dbwin::kBufferReady));
    const Handle dataReady(::OpenEventW(EVENT_MODIFY_STATE, FALSE, dbwin::kDataReady));
    const Handle writers(OpenWritersMutex());
    if (buffer.Get() == nullptr || bufferReady.Get() == nullptr || dataReady.Get() == nullptr ||
        writers.Get() == nullptr) {
        return {ListenerHandOver::NoListener, stopwatch.Elapsed()};
    }
    // An abandoned mutex is ours all the same: its writer died, the buffer is no less usable.
    const DWORD turn = ::WaitForSingleObject(writers.Get(), timeoutMilliseconds);
    if (turn != WAIT_OBJECT_0 && turn != WAIT_ABANDONED) {
        return {ListenerHandOver::TimedOut, stopwatch.Elapsed()};
    }
    // A line longer than the buffer goes in several messages, all in this one turn, so that no
    // other writer's message comes between them; together they have the time the line was given.
    bool handedOver = true;
    const DWORD processId = ::GetCurrentProcessId();
    for (const std::string& message : CutIntoDebugMessages(NarrowForTheChannel(text + L"\r\n"),
                                                           kMaxTextBytes, AnsiCharacterLength)) {
        const DWORD left = timeoutMilliseconds - std::min(stopwatch.Elapsed(), timeoutMilliseconds);
        handedOver = ::WaitForSingleObject(bufferReady.Get(), left) == WAIT_OBJECT_0;
        if (!handedOver) {
            break;
        }
        std::memcpy(buffer.Get(), &processId, sizeof(processId));
        std::memcpy(buffer.Get() + sizeof(processId), message.data(), message.size());
        buffer.Get()[sizeof(processId) + message.size()] = '\0';
        ::SetEvent(dataReady.Get());
    }
    ::ReleaseMutex(writers.Get());
    return {handedOver ? ListenerHandOver::Taken : ListenerHandOver::TimedOut, stopwatch.Elapsed()};
}

}  // namespace platform
