#pragma once

#include "CriticalSectionObject.h"  // the build's operating-system lock type

namespace platform {

void InitializeCriticalSection(CriticalSectionObject* section);
void DeleteCriticalSection(CriticalSectionObject* section);
void EnterCriticalSection(CriticalSectionObject* section);
void LeaveCriticalSection(CriticalSectionObject* section);

}  // namespace platform
