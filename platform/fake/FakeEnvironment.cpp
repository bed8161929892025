#include "FakePlatform.h"
#include "platform/Environment.h"

namespace fake {

std::wstring ExpandEnvironmentReferences(const std::wstring& text) {
    std::wstring expanded;
    size_t at = 0;
    for (size_t open; (open = text.find(L'%', at)) != std::wstring::npos;) {
        const size_t close = text.find(L'%', open + 1);
        if (close == std::wstring::npos) {
            break;
        }
        const auto variable = Get().environment.find(text.substr(open + 1, close - open - 1));
        expanded += text.substr(at, open - at);
        expanded += variable != Get().environment.end() ? variable->second
                                                        : text.substr(open, close - open + 1);
        at = close + 1;
    }
    return expanded + text.substr(at);
}

}  // namespace fake

namespace platform {

bool ReadEnvironmentVariable(const wchar_t* name, std::wstring& value) {
    const auto found = fake::Get().environment.find(name);
    if (found == fake::Get().environment.end() || found->second.empty()) {
        return false;
    }
    value = found->second;
    return true;
}

}  // namespace platform
