/*
 * Pushes messages into a bounded queue and compares what comes out, batch by batch, as text, which
 * checks order, capacity, the count of dropped messages and the end after closing. Message builds
 * the input, LinesOf renders a popped batch through DeliveryLines, and Drain closes a queue before
 * emptying it. On a single thread PopAll must find something to hand out or a closed queue, as it
 * would wait otherwise; the last test pops on a second thread for that reason.
 */
#include "viewer/core/DeliveryQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "viewer/core/DeliveryLines.h"

namespace {

// Only the millisecond varies, so the .001 to .008 in the expected text tells which message a
// line's time was taken from.
TakenMessage Message(uint32_t processId, const std::string& text, uint16_t millisecond = 0) {
    return TakenMessage{processId, text, LocalTime{2026, 12, 30, 10, 42, 7, millisecond}};
}

std::string LinesOf(const std::vector<Delivery>& batch, bool withTime = false) {
    std::string lines;
    for (const Delivery& delivery : batch) {
        lines += DeliveryLines(delivery, withTime);
    }
    return lines;
}

// What the writer would write for everything the queue holds, after it is closed.
std::string Drain(DeliveryQueue& queue, bool withTime = false) {
    // Closing first lets the loop end: PopAll still hands out what is left and then returns false.
    queue.Close();
    std::string lines;
    std::vector<Delivery> batch;
    while (queue.PopAll(batch)) {
        lines += LinesOf(batch, withTime);
    }
    return lines;
}

TEST(DeliveryQueueTest, DeliversInOrderAThreeLineMessageAsThreeLines) {
    DeliveryQueue queue(4);
    EXPECT_TRUE(queue.Push(Message(5, "one")));
    EXPECT_TRUE(queue.Push(Message(6, "a\r\nb\nc")));
    EXPECT_EQ(Drain(queue), "[5] one\r\n[6] a\r\n[6] b\r\n[6] c\r\n");
}

TEST(DeliveryQueueTest, WhenFullCountsTheDroppedAndReportsThemWhereTheyAreMissing) {
    DeliveryQueue queue(2);
    EXPECT_TRUE(queue.Push(Message(1, "m1", 1)));
    EXPECT_TRUE(queue.Push(Message(1, "m2", 2)));
    // With m1 and m2 the queue of 2 is full. The notice carries the time of the first message
    // refused, .003, and not m4's .004.
    EXPECT_FALSE(queue.Push(Message(1, "m3", 3)));
    EXPECT_FALSE(queue.Push(Message(1, "m4", 4)));
    std::vector<Delivery> batch;
    ASSERT_TRUE(queue.PopAll(batch));  // m1 and m2 in the writer's hand, m3 and m4 dropped
    EXPECT_EQ(LinesOf(batch, true),
              "2026-12-30 10:42:07.001 [1] m1\r\n"
              "2026-12-30 10:42:07.002 [1] m2\r\n"
              "2026-12-30 10:42:07.003 [QMDebugView] 2 messages dropped while the output was "
              "stalled\r\n");
    // While the writer writes that batch, it still counts.
    EXPECT_FALSE(queue.Push(Message(1, "m5", 5)));
    // The expected text has no m1 or m2, so PopAll replaces the contents of the batch it is given.
    // It is also this call that makes room again: m5 was still refused after the first PopAll.
    ASSERT_TRUE(queue.PopAll(batch));  // the output has moved: only the count is left
    EXPECT_EQ(LinesOf(batch), "[QMDebugView] 1 message dropped while the output was stalled\r\n");
    EXPECT_TRUE(queue.Push(Message(1, "m6", 6)));
    EXPECT_TRUE(queue.Push(Message(1, "m7", 7)));
    EXPECT_FALSE(queue.Push(Message(1, "m8", 8)));
    EXPECT_EQ(Drain(queue, true),
              "2026-12-30 10:42:07.006 [1] m6\r\n"
              "2026-12-30 10:42:07.007 [1] m7\r\n"
              "2026-12-30 10:42:07.008 [QMDebugView] 1 message dropped while the output was "
              "stalled\r\n");
}

TEST(DeliveryQueueTest, TheDefaultHolds4096Messages) {
    DeliveryQueue queue;
    for (int i = 0; i < 4096; ++i) {
        ASSERT_TRUE(queue.Push(Message(1, "m"))) << i;
    }
    EXPECT_FALSE(queue.Push(Message(1, "m")));
}

TEST(DeliveryQueueTest, PopAllWaitsForPushesAndEndsWhenClosed) {
    DeliveryQueue queue(4);
    std::string written;
    std::thread writer([&] {
        std::vector<Delivery> batch;
        while (queue.PopAll(batch)) {
            written += LinesOf(batch);
        }
    });
    queue.Push(Message(3, "x"));
    queue.Push(Message(3, "y"));
    // Close may come before the writer has popped anything; x and y must arrive all the same, in
    // one batch or two. The join has to precede the look at written, which has no lock.
    queue.Close();
    writer.join();
    EXPECT_EQ(written, "[3] x\r\n[3] y\r\n");
}

}  // namespace
