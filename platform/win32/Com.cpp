#include "platform/Com.h"

#include <objbase.h>

namespace platform {

long CoInitializeEx(std::uint32_t flags) { return ::CoInitializeEx(nullptr, flags); }
void CoUninitialize() { ::CoUninitialize(); }

}  // namespace platform
