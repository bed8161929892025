#pragma once

// The output lines of one delivery: the lines of its message, or the line that counts the
// messages dropped.
#include <string>

#include "DeliveryQueue.h"

// withTime: each line begins with the time its message was taken (for the count, the time the
// first dropped one was).
std::string DeliveryLines(const Delivery& delivery, bool withTime);
