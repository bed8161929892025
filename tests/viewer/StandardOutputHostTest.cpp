// Standard output, where the lines go without --output, over the fake of its thin calls: the
// lines arrive whole and in order; when it refuses them (a pipe whose reader has gone, a
// redirection to a file on a full disk), they are counted, and the count is written at the first
// write that succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "NumberedMessages.h"

namespace {

class StandardOutputTest : public NumberedMessagesTest {
protected:
    void Open() { OpenSink(ListenOptions{}, false); }
};

TEST_F(StandardOutputTest, LinesArriveWholeAndInOrderWhateverTheBatches) {
    Open();
    Write(0);
    Write(1, 5);
    Write(5);
    Write(6, 40);
    EXPECT_EQ(fakesys::StandardOutputText(), Lines(0, 40));
}

struct RefusedCase {
    const char* name;
    bool readerGone;  // a pipe whose reader has gone; else a file on a volume with room bytes
    uint64_t room;
    int batch;  // messages in each batch
    std::string output;
};
void PrintTo(const RefusedCase& value, std::ostream* out) { *out << value.name; }

class StandardOutputRefusedTest : public StandardOutputTest,
                                  public ::testing::WithParamInterface<RefusedCase> {};

// Lines 0 to 2, then the output refuses; 100 messages from 3 on in batches; then room again (which
// a pipe whose reader has gone never has), and message 103.
TEST_P(StandardOutputRefusedTest, TheLinesNotWrittenAreCountedAtTheFirstWriteThatSucceeds) {
    const RefusedCase& refused = GetParam();
    if (!refused.readerGone) {
        fakesys::StandardOutputToFile();
    }
    Open();
    Write(0, 3);
    if (refused.readerGone) {
        fakesys::StandardOutputReaderGone();
    } else {
        fakesys::SetFreeSpace(refused.room);
    }
    for (int number = 3; number < 103; number += refused.batch) {
        Write(number, std::min(number + refused.batch, 103));
    }
    fakesys::SetFreeSpace(1000);
    Write(103);
    EXPECT_EQ(fakesys::StandardOutputText(), refused.output);
}

// Room 1000 takes 55 lines of 18 bytes and 10 bytes of the next. Standard output is not cut back:
// those 10 bytes stay, ended as a line, and the count follows on a line of its own.
const std::string kPartLine = "[272] T00-\r\n";

INSTANTIATE_TEST_SUITE_P(
    Ways, StandardOutputRefusedTest,
    ::testing::Values(
        RefusedCase{"PipeWhoseReaderHasGone", true, 0, 10, NumberedMessagesTest::Lines(0, 3)},
        RefusedCase{"FullDiskTakesNothing", false, 0, 1,
                    NumberedMessagesTest::Lines(0, 3) + NumberedMessagesTest::Unwritten(100) +
                        NumberedMessagesTest::Lines(103, 104)},
        RefusedCase{"FullDiskTakesPartLineByLine", false, 1000, 1,
                    NumberedMessagesTest::Lines(0, 58) + kPartLine +
                        NumberedMessagesTest::Unwritten(45) +
                        NumberedMessagesTest::Lines(103, 104)},
        RefusedCase{"FullDiskTakesPartOfOneBatch", false, 1000, 100,
                    NumberedMessagesTest::Lines(0, 58) + kPartLine +
                        NumberedMessagesTest::Unwritten(45) +
                        NumberedMessagesTest::Lines(103, 104)}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
