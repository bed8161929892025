#pragma once

// The --time prefix of a line: the local date and time at which the message was taken.
#include <cstdint>
#include <string>

struct LocalTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

// "2026-12-30 10:42:07.123 ", with the blank that separates it from the rest of the line.
std::string TimePrefix(const LocalTime& time);
