/*
 * Plays the listening side of the debug-output protocol for the tests. The constructor creates the
 * named objects and starts a thread, which copies each message out of the shared buffer into a
 * list and then hands the buffer back to the writers. The test's thread reads that list through
 * the query methods, so a lock guards it, and a condition variable wakes a waiting test at each
 * arrival.
 */
#include "TestDebugListener.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "DebugProtocol.h"

namespace wintest {
namespace {

constexpr DWORD kBufferSize = dbwintest::kBufferBytes;

// Created here, not found: an object that existed already belongs to another listener.
HANDLE CreatedAnew(HANDLE object) {
    // Creating a named object that exists succeeds and tells so through the last error alone,
    // hence the reset before each creation and the check straight after it.
    if (object != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(object);
        return nullptr;
    }
    return object;
}

}  // namespace

TestDebugListener::TestDebugListener(DWORD stalledFor) {
    // The BUFFER_READY event last: once it exists, writers find everything.
    SetLastError(ERROR_SUCCESS);
    m_mapping = CreatedAnew(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                               kBufferSize, dbwintest::kBuffer));
    SetLastError(ERROR_SUCCESS);
    // Both protocol events reset themselves, so one signal lets one wait through.
    m_dataReady = CreatedAnew(CreateEventW(nullptr, FALSE, FALSE, dbwintest::kDataReady));
    SetLastError(ERROR_SUCCESS);
    m_bufferReady = CreatedAnew(CreateEventW(nullptr, FALSE, FALSE, dbwintest::kBufferReady));
    // Reset by hand: once set it stays set, so the thread sees it in whichever wait it reaches
    // next.
    m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_mapping != nullptr) {
        m_view =
            static_cast<const char*>(MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, kBufferSize));
    }
    // If anything is missing no thread starts, and the destructor releases whatever was made.
    m_listening = m_mapping != nullptr && m_dataReady != nullptr && m_bufferReady != nullptr &&
                  m_stop != nullptr && m_view != nullptr;
    if (m_listening) {
        m_taker = std::thread([this, stalledFor] { Take(stalledFor); });
    }
}

TestDebugListener::~TestDebugListener() {
    // The thread reads the view and waits on the events, so it must have ended before they are
    // released.
    if (m_taker.joinable()) {
        SetEvent(m_stop);
        m_taker.join();
    }
    if (m_view != nullptr) {
        UnmapViewOfFile(m_view);
    }
    for (HANDLE object : {m_bufferReady, m_dataReady, m_mapping, m_stop}) {
        if (object != nullptr) {
            CloseHandle(object);
        }
    }
}

void TestDebugListener::Take(DWORD stalledFor) {
    // While stalled, writers find the objects but no free buffer; a stop during that time ends the
    // thread at once.
    if (stalledFor != 0 && WaitForSingleObject(m_stop, stalledFor) != WAIT_TIMEOUT) {
        return;
    }
    // With both events set the lower index is reported, so a message already signalled is taken
    // before the stop is obeyed.
    const HANDLE events[] = {m_dataReady, m_stop};
    SetEvent(m_bufferReady);
    while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) {
        DebugMessage message;
        std::memcpy(&message.processId, m_view, sizeof(message.processId));
        const char* text = m_view + sizeof(message.processId);
        // Bounded to 4096 - 4 = 4092 bytes, so a text without its zero is not read past the view.
        message.text.assign(text, strnlen(text, kBufferSize - sizeof(message.processId)));
        {
            const std::lock_guard<std::mutex> hold(m_lock);
            m_messages.push_back(std::move(message));
        }
        m_arrived.notify_all();
        // Handed back only after the copy, as the next writer overwrites the buffer.
        SetEvent(m_bufferReady);
    }
}

std::vector<DebugMessage> TestDebugListener::Messages() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_messages;
}

std::vector<std::string> TestDebugListener::TextsOf(DWORD processId) const {
    std::vector<std::string> texts;
    // Works on a copy, so the lock is not held while filtering.
    for (const DebugMessage& message : Messages()) {
        if (message.processId == processId) {
            texts.push_back(message.text);
        }
    }
    return texts;
}

bool TestDebugListener::WaitForMessages(DWORD processId, size_t count, DWORD milliseconds) const {
    std::unique_lock<std::mutex> hold(m_lock);
    // Messages that came before the call count too; false means that the time ran out with fewer
    // than count.
    return m_arrived.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] {
        return static_cast<size_t>(std::count_if(m_messages.begin(), m_messages.end(),
                                                 [processId](const DebugMessage& message) {
                                                     return message.processId == processId;
                                                 })) >= count;
    });
}

}  // namespace wintest
