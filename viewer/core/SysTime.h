#pragma once

// The thin call that gives a taken message its time (see SysObjects.h).
#include "TimePrefix.h"

namespace sys {

LocalTime LocalNow();  // GetLocalTime

}  // namespace sys
