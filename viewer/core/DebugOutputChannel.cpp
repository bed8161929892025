#include "DebugOutputChannel.h"

#include <cstring>

#include "ViewerOutput.h"

namespace {

constexpr DWORD kBufferSize = 4096;  // the writer's process id, then a zero-terminated message

// Writers open these names and create only DBWinMutex themselves; an object that exists already
// belongs to another listener.
bool Created(HANDLE object, const std::wstring& name, std::wstring& problem) {
    const DWORD error = GetLastError();
    if (object != nullptr && error != ERROR_ALREADY_EXISTS) {
        return true;
    }
    if (object != nullptr) {
        problem = L"another listener already takes the debug output (" + name + L" exists)";
    } else {
        problem = L"cannot create " + name + L": " + SystemMessage(error) + L" (error " +
                  std::to_wstring(error) + L")";
        if (error == ERROR_ACCESS_DENIED && name.rfind(L"Global\\", 0) == 0) {
            problem = L"--global needs administrator rights: " + problem;
        }
    }
    return false;
}

LocalTime Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return LocalTime{now.wYear,   now.wMonth,  now.wDay,         now.wHour,
                     now.wMinute, now.wSecond, now.wMilliseconds};
}

}  // namespace

std::unique_ptr<DebugOutputChannel> DebugOutputChannel::Open(NamedObjects& objects,
                                                             const std::wstring& prefix,
                                                             std::wstring& problem) {
    std::unique_ptr<DebugOutputChannel> channel(new DebugOutputChannel);
    // The buffer first and the BUFFER_READY event last: once that event exists, writers find all.
    const std::wstring buffer = prefix + L"DBWIN_BUFFER";
    channel->m_mapping = objects.NewMapping(buffer, kBufferSize);
    if (!Created(channel->m_mapping, buffer, problem)) {
        return nullptr;
    }
    const std::wstring dataReady = prefix + L"DBWIN_DATA_READY";
    channel->m_dataReady = objects.NewEvent(dataReady);
    if (!Created(channel->m_dataReady, dataReady, problem)) {
        return nullptr;
    }
    const std::wstring bufferReady = prefix + L"DBWIN_BUFFER_READY";
    channel->m_bufferReady = objects.NewEvent(bufferReady);
    if (!Created(channel->m_bufferReady, bufferReady, problem)) {
        return nullptr;
    }
    channel->m_view = static_cast<const char*>(
        MapViewOfFile(channel->m_mapping, FILE_MAP_READ, 0, 0, kBufferSize));
    if (channel->m_view == nullptr) {
        const DWORD error = GetLastError();
        problem = L"cannot map " + buffer + L": " + SystemMessage(error) + L" (error " +
                  std::to_wstring(error) + L")";
        return nullptr;
    }
    return channel;
}

DebugOutputChannel::~DebugOutputChannel() {
    if (m_view != nullptr) {
        UnmapViewOfFile(m_view);
    }
    for (const HANDLE handle : {m_bufferReady, m_dataReady, m_mapping}) {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
    }
}

TakenMessage DebugOutputChannel::Take() const {
    TakenMessage message;
    message.taken = Now();
    DWORD processId = 0;
    std::memcpy(&processId, m_view, sizeof(processId));
    message.processId = processId;
    const char* text = m_view + sizeof(processId);
    message.text.assign(text, strnlen(text, kBufferSize - sizeof(processId)));
    return message;
}

std::vector<std::unique_ptr<DebugOutputChannel>> OpenChannels(const ListenOptions& options,
                                                              NamedObjects& objects,
                                                              std::wstring& problem) {
    std::vector<std::unique_ptr<DebugOutputChannel>> channels;
    std::vector<std::wstring> prefixes = {L""};
    if (options.global && objects.SessionOfThisProcess() != 0) {
        prefixes.push_back(L"Global\\");
    }
    for (const std::wstring& prefix : prefixes) {
        std::unique_ptr<DebugOutputChannel> channel =
            DebugOutputChannel::Open(objects, prefix, problem);
        if (channel == nullptr) {
            return {};
        }
        channels.push_back(std::move(channel));
    }
    return channels;
}
