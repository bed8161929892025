#include "platform/DebugOutput.h"

#include <windows.h>

namespace platform {

void WriteDebugLine(const std::wstring& text) { OutputDebugStringW((text + L"\r\n").c_str()); }

}  // namespace platform
