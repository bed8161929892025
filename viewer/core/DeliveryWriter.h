#pragma once

// The writing side of --listen: each batch of deliveries goes out in one write. Lines that the
// output could not take are counted, and once it takes lines again one line says how many, where
// they are missing.
#include <cstdint>
#include <string>
#include <vector>

#include "DeliveryQueue.h"
#include "LineSink.h"

class DeliveryWriter {
public:
    // withTime: each line begins with the time its message was taken.
    DeliveryWriter(LineSink& sink, bool withTime) : m_sink(sink), m_withTime(withTime) {}

    void Write(const std::vector<Delivery>& batch);

private:
    struct Start {
        size_t offset;  // where a delivery's lines begin in m_lines
        LocalTime taken;
    };
    LineSink& m_sink;
    const bool m_withTime;
    uint64_t m_unwritten = 0;  // lines not written since the output last took one
    LocalTime m_unwrittenAt;   // when the message of the first of them was taken
    std::string m_lines;
    std::vector<Start> m_starts;
};

// Writes what the queue delivers until it is closed and empty.
void WriteDeliveries(DeliveryQueue& queue, bool withTime, LineSink& sink);
