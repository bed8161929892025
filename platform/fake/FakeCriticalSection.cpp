#include "CriticalSectionObject.h"
#include "FakePlatform.h"
#include "platform/CriticalSection.h"

namespace platform {

void InitializeCriticalSection(CriticalSectionObject*) {}
void DeleteCriticalSection(CriticalSectionObject*) {}
void EnterCriticalSection(CriticalSectionObject* section) {
    section->mutex.lock();
    ++fake::Get().heldLocks;
}
void LeaveCriticalSection(CriticalSectionObject* section) {
    --fake::Get().heldLocks;
    section->mutex.unlock();
}

}  // namespace platform
