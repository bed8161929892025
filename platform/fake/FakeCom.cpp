#include <string>

#include "FakePlatform.h"
#include "platform/Com.h"

namespace platform {

long CoInitializeEx(std::uint32_t flags) {
    fake::Record(fake::Channel::Com, "CoInitializeEx " + std::to_string(flags));
    return 0;
}

void CoUninitialize() { fake::Record(fake::Channel::Com, "CoUninitialize"); }

}  // namespace platform
