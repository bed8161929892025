#pragma once

#include "CriticalSectionObject.h"  // from platform/win32/ or platform/fake/, as the build links

namespace platform {

void InitializeCriticalSection(CriticalSectionObject* section);
void DeleteCriticalSection(CriticalSectionObject* section);
void EnterCriticalSection(CriticalSectionObject* section);
void LeaveCriticalSection(CriticalSectionObject* section);

}  // namespace platform
