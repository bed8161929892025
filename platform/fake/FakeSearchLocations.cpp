// The places a program is looked for on the fake platform: its directories, its environment and
// the files that exist.
#include <cwctype>

#include "FakePlatform.h"
#include "platform/Environment.h"
#include "platform/FileAttributes.h"
#include "platform/SystemDirectories.h"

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

std::wstring SystemDirectory() { return fake::Get().systemDirectory; }

std::wstring SystemWindowsDirectory() { return fake::Get().windowsDirectory; }

bool ReadEnvironmentVariable(const wchar_t* name, std::wstring& value) {
    const auto found = fake::Get().environment.find(name);
    if (found == fake::Get().environment.end() || found->second.empty()) {
        return false;
    }
    value = found->second;
    return true;
}

bool IsExistingFile(const std::wstring& path) {
    for (const std::wstring& file : fake::Get().programFiles) {
        if (SamePath(file, path)) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
