#include "DeliveryQueue.h"

#include <utility>

bool DeliveryQueue::Push(TakenMessage message) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_deliveries.size() >= m_capacity) {
            if (m_dropped++ == 0) {
                m_droppedAt = message.taken;
            }
            return false;
        }
        m_deliveries.push_back(Delivery{m_dropped, m_droppedAt, std::move(message)});
        m_dropped = 0;
    }
    m_ready.notify_one();
    return true;
}

bool DeliveryQueue::Pop(Delivery& delivery) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // A count with no message after it is delivered as soon as the writer gets here: the output
    // has moved again.
    m_ready.wait(lock, [this] { return !m_deliveries.empty() || m_dropped != 0 || m_closed; });
    if (!m_deliveries.empty()) {
        delivery = std::move(m_deliveries.front());
        m_deliveries.pop_front();
        return true;
    }
    if (m_dropped != 0) {
        delivery = Delivery{m_dropped, m_droppedAt, std::nullopt};
        m_dropped = 0;
        return true;
    }
    return false;
}

void DeliveryQueue::Close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_ready.notify_all();
}
