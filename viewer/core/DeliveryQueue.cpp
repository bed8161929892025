#include "DeliveryQueue.h"

#include <utility>

#include "SysTime.h"

namespace {

// While messages keep coming the writer looks again every millisecond, for this many, before it
// sleeps until woken: waking it costs the taking thread a call to the system for each message.
constexpr int kLooksBeforeSleeping = 50;

}  // namespace

bool DeliveryQueue::Push(TakenMessage message) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_deliveries.size() + m_inHand >= m_capacity) {
            if (m_dropped++ == 0) {
                m_droppedAt = message.taken;
            }
            return false;
        }
        // Room comes only with the writer's next batch, which takes the count of the dropped.
        m_deliveries.push_back(Delivery{0, LocalTime{}, std::move(message)});
        wake = m_writerAsleep;
    }
    if (wake) {
        m_ready.notify_one();
    }
    return true;
}

bool DeliveryQueue::PopAll(std::vector<Delivery>& batch) {
    batch.clear();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_inHand = 0;  // the last batch is written: the output has moved
    for (int look = 0; look < kLooksBeforeSleeping && !Ready(); ++look) {
        lock.unlock();
        sys::Sleep(1);
        lock.lock();
    }
    m_writerAsleep = true;
    m_ready.wait(lock, [this] { return Ready(); });
    m_writerAsleep = false;
    m_inHand = m_deliveries.size();
    for (Delivery& delivery : m_deliveries) {
        batch.push_back(std::move(delivery));
    }
    m_deliveries.clear();
    if (m_dropped != 0) {
        batch.push_back(Delivery{m_dropped, m_droppedAt, std::nullopt});
        m_dropped = 0;
    }
    return !batch.empty();
}

void DeliveryQueue::Close() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_ready.notify_all();
}
