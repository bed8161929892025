#pragma once

// What the tests of the listener's output share: one writer's numbered messages written through
// the sink of the options in batches, as the writing thread takes them from the queue, and the
// lines they give.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "viewer/core/DeliveryWriter.h"
#include "viewer/core/LineSink.h"
#include "viewer/fake/FakeSystem.h"

class NumberedMessagesTest : public ::testing::Test {
protected:
    void SetUp() override { fakesys::Reset(); }

    void TearDown() override {
        m_writer.reset();
        m_sink.reset();
        EXPECT_EQ(fakesys::FileHandles(), 0u);  // none left open
    }

    void OpenSink(const ListenOptions& options, bool withTime) {
        std::wstring problem;
        m_sink = OpenLineSink(options, problem);
        ASSERT_NE(m_sink, nullptr) << std::string(problem.begin(), problem.end());
        m_writer = std::make_unique<DeliveryWriter>(*m_sink, withTime);
    }

    // Messages from to to - 1 in one batch: "[272] T00-0000NN" (18 bytes with CR LF), taken at
    // .NNN.
    void Write(int from, int to) {
        std::vector<Delivery> batch;
        for (int number = from; number < to; ++number) {
            char text[16];
            std::snprintf(text, sizeof(text), "T00-%06d", number);
            batch.push_back(Delivery{
                0, LocalTime{},
                TakenMessage{272, text,
                             LocalTime{2026, 12, 30, 10, 42, 7, static_cast<uint16_t>(number)}}});
        }
        m_writer->Write(batch);
    }
    void Write(int number) { Write(number, number + 1); }

public:
    // What those messages give, for the tables of cases too.
    static std::string Lines(int from, int to) {
        std::string lines;
        for (int number = from; number < to; ++number) {
            char line[32];
            std::snprintf(line, sizeof(line), "[272] T00-%06d\r\n", number);
            lines += line;
        }
        return lines;
    }

    static std::string Unwritten(int count) {
        return "[QMDebugView] " + std::to_string(count) +
               " lines dropped while the output could not be written\r\n";
    }

private:
    std::unique_ptr<LineSink> m_sink;
    std::unique_ptr<DeliveryWriter> m_writer;
};
