#pragma once

#include <string>

namespace platform {

// Writes one line to the debug-output channel: the text followed by CR LF.
void WriteDebugLine(const std::wstring& text);

}  // namespace platform
