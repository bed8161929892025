#pragma once

// Hands taken messages from the threads that take them to the thread that writes them, so taking
// a message never waits for the output. It holds a bounded number; when it is full, messages are
// counted and dropped, and the count is delivered where they are missing.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "TimePrefix.h"

struct TakenMessage {
    uint32_t processId = 0;
    std::string text;  // as the writer left it in the buffer, without the zero
    LocalTime taken;
};

struct Delivery {
    uint64_t dropped = 0;                 // messages dropped just before this one
    LocalTime droppedAt;                  // when the first of them was dropped
    std::optional<TakenMessage> message;  // none when only the count is left to deliver
};

class DeliveryQueue {
public:
    static constexpr size_t kCapacity = 4096;

    explicit DeliveryQueue(size_t capacity = kCapacity) : m_capacity(capacity) {}

    // False when the queue is full: the message is counted as dropped.
    bool Push(TakenMessage message);

    // Waits for the next delivery; false once the queue is closed and nothing is left.
    bool Pop(Delivery& delivery);

    // No more pushes: Pop delivers what is left, then reports the end.
    void Close();

private:
    const size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Delivery> m_deliveries;
    uint64_t m_dropped = 0;
    LocalTime m_droppedAt;
    bool m_closed = false;
};
