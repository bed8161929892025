#include "platform/CriticalSection.h"

namespace platform {

void InitializeCriticalSection(CriticalSectionObject* section) {
    ::InitializeCriticalSection(section);
}
void DeleteCriticalSection(CriticalSectionObject* section) { ::DeleteCriticalSection(section); }
void EnterCriticalSection(CriticalSectionObject* section) { ::EnterCriticalSection(section); }
void LeaveCriticalSection(CriticalSectionObject* section) { ::LeaveCriticalSection(section); }

}  // namespace platform
