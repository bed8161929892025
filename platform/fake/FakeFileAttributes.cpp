#include <cwctype>

#include "FakePlatform.h"
#include "platform/FileAttributes.h"

namespace {

bool SamePath(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<std::wint_t>(a[i])) !=
            std::towlower(static_cast<std::wint_t>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace platform {

bool IsExistingFile(const std::wstring& path) {
    for (const std::wstring& file : fake::Get().programFiles) {
        if (SamePath(file, path)) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
