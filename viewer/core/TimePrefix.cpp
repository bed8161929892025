/*
 * Formats a local time as zero-padded text of fixed width, so that prefixes line up and sort by
 * time; a four-digit year gives 24 characters, closing blank included.
 */
#include "TimePrefix.h"

#include <cstdio>

std::string TimePrefix(const LocalTime& time) {
    char text[32];
    const int length = std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u:%02u.%03u ",
                                     unsigned{time.year}, unsigned{time.month}, unsigned{time.day},
                                     unsigned{time.hour}, unsigned{time.minute},
                                     unsigned{time.second}, unsigned{time.milliseconds});
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}
