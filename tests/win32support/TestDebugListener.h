#pragma once

// A debug-output listener owned by a test: the session's DBWIN_BUFFER with its two events, as a
// listener sets them up, so that a test decides when the buffer is handed back to writers.
#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace wintest {

struct DebugMessage {
    DWORD processId = 0;
    std::string text;  // the bytes up to the terminating zero
};

class TestDebugListener {
public:
    static constexpr DWORD kNever = INFINITE;

    // Sets the objects up; from stalledFor milliseconds on, takes every message a writer hands
    // over. Until then the buffer is never handed out: a listener that has stopped taking.
    explicit TestDebugListener(DWORD stalledFor = 0);
    ~TestDebugListener();  // stops taking and removes the objects
    TestDebugListener(const TestDebugListener&) = delete;
    TestDebugListener& operator=(const TestDebugListener&) = delete;

    // False when the objects could not be created, or another listener owned them already.
    bool Listening() const { return m_listening; }
    // The messages taken so far, in the order they arrived.
    std::vector<DebugMessage> Messages() const;
    // The texts of one writer's messages, in order.
    std::vector<std::string> TextsOf(DWORD processId) const;
    // Waits until count messages of the writer have been taken, at most milliseconds: a writer
    // returns once the buffer holds its message, before the listener has read it.
    bool WaitForMessages(DWORD processId, size_t count, DWORD milliseconds) const;

private:
    void Take(DWORD stalledFor);

    HANDLE m_mapping = nullptr;
    HANDLE m_bufferReady = nullptr;
    HANDLE m_dataReady = nullptr;
    HANDLE m_stop = nullptr;
    const char* m_view = nullptr;
    bool m_listening = false;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_arrived;
    std::vector<DebugMessage> m_messages;
    std::thread m_taker;
};

}  // namespace wintest
