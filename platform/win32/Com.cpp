#include "platform/Com.h"

#include <objbase.h>

namespace platform {

static_assert(kCoInitApartmentThreaded == COINIT_APARTMENTTHREADED);
static_assert(kCoInitDisableOle1Dde == COINIT_DISABLE_OLE1DDE);

long CoInitializeEx(std::uint32_t flags) { return ::CoInitializeEx(nullptr, flags); }
void CoUninitialize() { ::CoUninitialize(); }

}  // namespace platform
