#pragma once

// The output lines of one delivery: the count of the messages dropped before it, if any, then the
// lines of its message.
#include <string>

#include "DeliveryQueue.h"

// withTime: each line begins with the time its message was taken (for the count, the time the
// first dropped one was).
std::string DeliveryLines(const Delivery& delivery, bool withTime);
