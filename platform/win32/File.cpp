#include "platform/File.h"

#include <share.h>
#include <stdio.h>

namespace platform {

bool AppendToTextFile(const std::wstring& path, const std::string& bytes) {
    FILE* file = _wfsopen(path.c_str(), L"at", _SH_DENYNO);
    if (file == nullptr) {
        return false;
    }
    const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = fclose(file) == 0;
    return written && closed;
}

}  // namespace platform
