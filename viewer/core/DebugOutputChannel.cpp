#include "DebugOutputChannel.h"

#include <cstring>

#include "SysTime.h"
#include "ViewerOutput.h"
#include "platform/DebugOutputProtocol.h"

namespace {

// Writers open these names and create only DBWinMutex themselves; an object that exists already
// belongs to another listener.
bool Created(sys::Handle object, std::uint32_t error, const std::wstring& name,
             std::wstring& problem) {
    if (object != nullptr && error != sys::kErrorAlreadyExists) {
        return true;
    }
    if (object != nullptr) {
        sys::Close(object);
        problem = L"another listener already takes the debug output (" + name + L" exists)";
    } else {
        problem = L"cannot create " + name + L": " + SystemMessage(error) + L" (error " +
                  std::to_wstring(error) + L")";
        if (error == sys::kErrorAccessDenied && name.rfind(dbwin::kGlobalPrefix, 0) == 0) {
            problem = L"--global needs administrator rights: " + problem;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<DebugOutputChannel> DebugOutputChannel::Open(const std::wstring& prefix,
                                                             std::wstring& problem) {
    std::unique_ptr<DebugOutputChannel> channel(new DebugOutputChannel);
    std::uint32_t error = 0;
    // The buffer first and the BUFFER_READY event last: once that event exists, writers find all.
    const std::wstring buffer = prefix + dbwin::kBuffer;
    const sys::Handle mapping = sys::CreateSharedMemory(buffer, dbwin::kBufferSize, error);
    if (!Created(mapping, error, buffer, problem)) {
        return nullptr;
    }
    channel->m_mapping = mapping;
    const std::wstring dataReady = prefix + dbwin::kDataReady;
    const sys::Handle dataEvent = sys::CreateNamedEvent(dataReady, error);
    if (!Created(dataEvent, error, dataReady, problem)) {
        return nullptr;
    }
    channel->m_dataReady = dataEvent;
    const std::wstring bufferReady = prefix + dbwin::kBufferReady;
    const sys::Handle bufferEvent = sys::CreateNamedEvent(bufferReady, error);
    if (!Created(bufferEvent, error, bufferReady, problem)) {
        return nullptr;
    }
    channel->m_bufferReady = bufferEvent;
    channel->m_view = sys::MapForReading(channel->m_mapping, dbwin::kBufferSize, error);
    if (channel->m_view == nullptr) {
        problem = L"cannot map " + buffer + L": " + SystemMessage(error) + L" (error " +
                  std::to_wstring(error) + L")";
        return nullptr;
    }
    return channel;
}

DebugOutputChannel::~DebugOutputChannel() {
    if (m_view != nullptr) {
        sys::Unmap(m_view);
    }
    for (const sys::Handle handle : {m_bufferReady, m_dataReady, m_mapping}) {
        if (handle != nullptr) {
            sys::Close(handle);
        }
    }
}

TakenMessage DebugOutputChannel::Take() const {
    TakenMessage message;
    message.taken = sys::LocalNow();
    std::uint32_t processId = 0;
    static_assert(sizeof(processId) == dbwin::kProcessIdSize);
    std::memcpy(&processId, m_view, sizeof(processId));
    message.processId = processId;
    const char* text = m_view + dbwin::kProcessIdSize;
    message.text.assign(text, strnlen(text, dbwin::kBufferSize - dbwin::kProcessIdSize));
    return message;
}

std::vector<std::unique_ptr<DebugOutputChannel>> OpenChannels(const ListenOptions& options,
                                                              std::wstring& problem) {
    std::vector<std::unique_ptr<DebugOutputChannel>> channels;
    std::vector<std::wstring> prefixes = {L""};
    std::uint32_t session = 0;
    // Unknown counts as not session 0: listening twice costs less than missing the Global\ side.
    if (options.global && (!sys::SessionOfThisProcess(session) || session != 0)) {
        prefixes.push_back(dbwin::kGlobalPrefix);
    }
    for (const std::wstring& prefix : prefixes) {
        std::unique_ptr<DebugOutputChannel> channel = DebugOutputChannel::Open(prefix, problem);
        if (channel == nullptr) {
            return {};
        }
        channels.push_back(std::move(channel));
    }
    return channels;
}
