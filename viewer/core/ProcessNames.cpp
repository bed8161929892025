#include "ProcessNames.h"

#include "SysProcesses.h"

namespace {

bool Ended(sys::Handle process) { return sys::HasEnded(process); }

}  // namespace

ProcessNames::~ProcessNames() {
    for (const auto& entry : m_known) {
        sys::Close(entry.second.process);
    }
}

void ProcessNames::ForgetEnded() {
    for (auto entry = m_known.begin(); entry != m_known.end();) {
        if (Ended(entry->second.process)) {
            sys::Close(entry->second.process);
            entry = m_known.erase(entry);
        } else {
            ++entry;
        }
    }
}

std::wstring ProcessNames::NameOf(std::uint32_t processId) {
    const auto known = m_known.find(processId);
    if (known != m_known.end()) {
        // Our handle kept the id from being reused, so the message is still that process's own.
        const std::wstring name = known->second.name;
        if (Ended(known->second.process)) {
            sys::Close(known->second.process);
            m_known.erase(known);
        }
        return name;
    }
    // A new writer: the moment to let go of those that have ended since.
    ForgetEnded();
    const sys::Handle process = sys::OpenProcessToWatch(processId);
    if (process == nullptr) {
        return L"";
    }
    std::wstring name;
    if (!sys::ImagePath(process, name)) {
        sys::Close(process);
        return L"";
    }
    const size_t separator = name.find_last_of(L"\\/");
    if (separator != std::wstring::npos) {
        name.erase(0, separator + 1);
    }
    m_known.emplace(processId, Known{process, name});
    return name;
}
