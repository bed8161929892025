#pragma once

#include <map>
#include <string>

namespace fake {

struct EnvironmentState {
    // The process's environment variables, also what REG_EXPAND_SZ references expand to; others
    // stay as written.
    std::map<std::wstring, std::wstring> environment;
};

// As ExpandEnvironmentStringsW: %NAME% of a set variable replaced, any other left as written.
std::wstring ExpandEnvironmentReferences(const std::wstring& text);

}  // namespace fake
