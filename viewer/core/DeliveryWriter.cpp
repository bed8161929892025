/*
 * Joins a batch into one string, hands it to the sink in a single write and tells from the byte
 * count returned which lines were lost. The loss stays in m_unwritten and m_unwrittenAt until a
 * later write gets its count out. WriteDeliveries repeats this until PopAll returns false.
 */
#include "DeliveryWriter.h"

#include <algorithm>

#include "DeliveryLines.h"

void DeliveryWriter::Write(const std::vector<Delivery>& batch) {
    m_lines.clear();
    m_starts.clear();
    if (m_unwritten != 0) {
        m_lines += UnwrittenLines(m_unwritten, m_unwrittenAt, m_withTime);
    }
    const size_t countLine = m_lines.size();
    for (const Delivery& delivery : batch) {
        m_starts.push_back(
            Start{m_lines.size(), delivery.message ? delivery.message->taken : delivery.droppedAt});
        m_lines += DeliveryLines(delivery, m_withTime);
    }
    const size_t written = m_sink.Write(m_lines);
    if (written == m_lines.size()) {
        m_unwritten = 0;
        return;
    }
    // From the first line not written whole.
    const size_t lost = written == 0 ? 0 : m_lines.rfind('\n', written - 1) + 1;
    const auto lines = static_cast<uint64_t>(
        std::count(m_lines.begin() + static_cast<std::ptrdiff_t>(std::max(lost, countLine)),
                   m_lines.end(), '\n'));
    if (lost < countLine) {
        m_unwritten += lines;  // the count itself was not written: it goes on
        return;
    }
    // With starts at 0, 40 and 90 and lost at 60, upper_bound stops at 90, and the one before it,
    // 40, is the delivery that owns the first lost line.
    const auto first = std::upper_bound(m_starts.begin(), m_starts.end(), lost,
                                        [](size_t at, const Start& s) { return at < s.offset; });
    m_unwritten = lines;
    m_unwrittenAt = std::prev(first)->taken;
}

void WriteDeliveries(DeliveryQueue& queue, bool withTime, LineSink& sink) {
    DeliveryWriter writer(sink, withTime);
    std::vector<Delivery> batch;
    while (queue.PopAll(batch)) {
        writer.Write(batch);
    }
}
