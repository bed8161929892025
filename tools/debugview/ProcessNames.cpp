#include "ProcessNames.h"

#include <vector>

ProcessNames::~ProcessNames() {
    for (const auto& entry : m_known) {
        CloseHandle(entry.second.process);
    }
}

const std::wstring& ProcessNames::NameOf(DWORD processId) {
    static const std::wstring unknown;
    const auto known = m_known.find(processId);
    if (known != m_known.end()) {
        return known->second.name;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return unknown;
    }
    std::vector<wchar_t> path(32768);
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
        CloseHandle(process);
        return unknown;
    }
    std::wstring name(path.data(), size);
    const size_t separator = name.find_last_of(L"\\/");
    if (separator != std::wstring::npos) {
        name.erase(0, separator + 1);
    }
    return m_known.emplace(processId, Known{process, name}).first->second.name;
}
