#pragma once

#include <windows.h>

namespace platform {
using CriticalSectionObject = CRITICAL_SECTION;
}
