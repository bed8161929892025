#include "viewer/core/SysProcesses.h"

#include <windows.h>

#include <vector>

namespace sys {

Handle OpenProcessToWatch(std::uint32_t processId) {
    return OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, processId);
}

bool ImagePath(Handle process, std::wstring& path) {
    std::vector<wchar_t> buffer(32768);
    DWORD size = static_cast<DWORD>(buffer.size());
    if (!QueryFullProcessImageNameW(process, 0, buffer.data(), &size)) {
        return false;
    }
    path.assign(buffer.data(), size);
    return true;
}

bool HasEnded(Handle process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

}  // namespace sys
