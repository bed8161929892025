// Appending where byte-range locks are refused outright, as some network redirectors do.
#include <gtest/gtest.h>

#include "platform/File.h"

namespace {

TEST(FileTurnWinTest, DeviceThatRefusesByteRangeLocksStillTakesTheBytes) {
    // The null device answers a lock with an error other than a lock violation, under Wine too.
    EXPECT_TRUE(platform::AppendToTextFile(L"NUL", "record\n"));
}

}  // namespace
