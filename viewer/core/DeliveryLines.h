#pragma once

// The output lines of one delivery: the lines of its message, or the line that counts the
// messages dropped.
#include <string>

#include "DeliveryQueue.h"

// withTime: each line begins with the time its message was taken (for the count, the time the
// first dropped one was).
std::string DeliveryLines(const Delivery& delivery, bool withTime);

// The line that says how many lines the output could not take (a full disk, a closed pipe), with
// the time of the first of them.
std::string UnwrittenLines(uint64_t count, const LocalTime& at, bool withTime);
