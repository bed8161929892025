#include "FakePlatform.h"
#include "platform/SystemDirectories.h"

namespace platform {

std::wstring SystemDirectory() { return fake::Get().systemDirectory; }

std::wstring SystemWindowsDirectory() { return fake::Get().windowsDirectory; }

}  // namespace platform
