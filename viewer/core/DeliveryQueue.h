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
#include <vector>

#include "TimePrefix.h"

struct TakenMessage {
    uint32_t processId = 0;
    std::string text;  // as the writer left it in the buffer, without the zero
    LocalTime taken;
};

struct Delivery {
    uint64_t dropped = 0;                 // messages dropped, reported before the message if any
    LocalTime droppedAt;                  // when the first of them was dropped
    std::optional<TakenMessage> message;  // none when only the count is left to deliver
};

class DeliveryQueue {
public:
    // The messages between taking and writing: those queued and those the writer has in hand.
    static constexpr size_t kCapacity = 4096;

    explicit DeliveryQueue(size_t capacity = kCapacity) : m_capacity(capacity) {}

    // False when the queue is full: the message is counted as dropped.
    bool Push(TakenMessage message);

    // Waits for deliveries and takes them all, the count of any dropped after them last; the
    // batch stays counted against the capacity until the next call. False, with an empty batch,
    // once the queue is closed and nothing is left.
    bool PopAll(std::vector<Delivery>& batch);

    // No more pushes: PopAll delivers what is left, then reports the end.
    void Close();

private:
    bool Ready() const { return !m_deliveries.empty() || m_dropped != 0 || m_closed; }

    const size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Delivery> m_deliveries;
    size_t m_inHand = 0;  // messages of the writer's last batch
    uint64_t m_dropped = 0;
    LocalTime m_droppedAt;
    bool m_closed = false;
    bool m_writerAsleep = false;
};
