#include "ProcessNames.h"

#include <vector>

namespace {

bool Ended(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

}  // namespace

ProcessNames::~ProcessNames() {
    for (const auto& entry : m_known) {
        CloseHandle(entry.second.process);
    }
}

void ProcessNames::ForgetEnded() {
    for (auto entry = m_known.begin(); entry != m_known.end();) {
        if (Ended(entry->second.process)) {
            CloseHandle(entry->second.process);
            entry = m_known.erase(entry);
        } else {
            ++entry;
        }
    }
}

std::wstring ProcessNames::NameOf(DWORD processId) {
    const auto known = m_known.find(processId);
    if (known != m_known.end()) {
        // Our handle kept the id from being reused, so the message is still that process's own.
        const std::wstring name = known->second.name;
        if (Ended(known->second.process)) {
            CloseHandle(known->second.process);
            m_known.erase(known);
        }
        return name;
    }
    // A new writer: the moment to let go of those that have ended since.
    ForgetEnded();
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, processId);
    if (process == nullptr) {
        return L"";
    }
    std::vector<wchar_t> path(32768);
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &size)) {
        CloseHandle(process);
        return L"";
    }
    std::wstring name(path.data(), size);
    const size_t separator = name.find_last_of(L"\\/");
    if (separator != std::wstring::npos) {
        name.erase(0, separator + 1);
    }
    m_known.emplace(processId, Known{process, name});
    return name;
}
