#pragma once

// The taking side of --listen: one thread per channel takes each message, queues it and hands the
// buffer back, never waiting for the output.
#include <string>

#include "DebugOutputChannel.h"
#include "DeliveryQueue.h"
#include "SysObjects.h"

// Takes messages until stop is signalled, seen within 50 ms also while messages keep coming;
// process, when not empty, keeps only the messages of writers whose executable has that file name,
// in any letter case. False when waiting failed (said on standard error; stop is then signalled for
// the other channels).
bool TakeMessages(DebugOutputChannel& channel, sys::Handle stop, const std::wstring& process,
                  DeliveryQueue& queue);
