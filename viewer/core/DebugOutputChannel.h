#pragma once

// The shared buffer of the debug-output protocol and its two events in one namespace: the
// session's own names, or the Global\ ones that services and session-0 processes write to.
#include <memory>
#include <string>
#include <vector>

#include "DeliveryQueue.h"
#include "ListenOptions.h"
#include "SysObjects.h"

class DebugOutputChannel {
public:
    // Null, with the reason in problem, when an object exists already (another listener) or
    // cannot be created. prefix: L"" or L"Global\\".
    static std::unique_ptr<DebugOutputChannel> Open(const std::wstring& prefix,
                                                    std::wstring& problem);
    ~DebugOutputChannel();
    DebugOutputChannel(const DebugOutputChannel&) = delete;
    DebugOutputChannel& operator=(const DebugOutputChannel&) = delete;

    // Signalled when a writer has left a message in the buffer.
    sys::Handle DataReady() const { return m_dataReady; }
    // Copies the message out of the buffer, with the local time; the buffer stays ours until
    // HandBack.
    TakenMessage Take() const;
    // Lets the writers in: the buffer is free.
    void HandBack() const { sys::Signal(m_bufferReady); }
    // HandBack, then waits up to milliseconds for the next message: 0 when one came, else
    // kWaitTimeout or kWaitFailed with the error.
    std::uint32_t HandBackAndWait(std::uint32_t milliseconds, std::uint32_t& error) const {
        return sys::SignalAndWait(m_bufferReady, m_dataReady, milliseconds, error);
    }

private:
    DebugOutputChannel() = default;
    sys::Handle m_mapping = nullptr;
    sys::Handle m_dataReady = nullptr;
    sys::Handle m_bufferReady = nullptr;
    const char* m_view = nullptr;
};

// The session's channel, and with --global the Global\ one too unless they are the same objects
// (a viewer in session 0); empty, with the reason in problem, when one cannot be had.
std::vector<std::unique_ptr<DebugOutputChannel>> OpenChannels(const ListenOptions& options,
                                                              std::wstring& problem);
