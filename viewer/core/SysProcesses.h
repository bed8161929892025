#pragma once

// The thin calls that tell which program a writer of debug output is (see SysObjects.h).
#include <cstdint>
#include <string>

#include "SysObjects.h"

namespace sys {

// OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, processId): null when it
// cannot be opened (a process that has ended and that no handle holds is gone).
Handle OpenProcessToWatch(std::uint32_t processId);
// QueryFullProcessImageNameW(process, 0, ...): false when refused.
bool ImagePath(Handle process, std::wstring& path);
// WaitForSingleObject(process, 0) == WAIT_OBJECT_0
bool HasEnded(Handle process);

}  // namespace sys
