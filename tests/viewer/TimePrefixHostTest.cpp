/*
 * Checks that each field of a LocalTime is zero-padded to a fixed width: year 999 gives 0999, 6
 * milliseconds give .006.
 */
#include "viewer/core/TimePrefix.h"

#include <gtest/gtest.h>

namespace {

TEST(TimePrefixTest, DateAndTimeToTheMillisecondWithLeadingZerosThenABlank) {
    EXPECT_EQ(TimePrefix(LocalTime{2026, 12, 30, 10, 42, 7, 123}), "2026-12-30 10:42:07.123 ");
    EXPECT_EQ(TimePrefix(LocalTime{2027, 1, 2, 3, 4, 5, 6}), "2027-01-02 03:04:05.006 ");
    EXPECT_EQ(TimePrefix(LocalTime{999, 9, 9, 23, 59, 59, 999}), "0999-09-09 23:59:59.999 ");
}

}  // namespace
