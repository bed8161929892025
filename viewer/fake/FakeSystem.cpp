#include "FakeSystem.h"

#include "FakeState.h"
#include "platform/DebugOutputProtocol.h"

namespace fake {

System& The() {
    static System system;
    return system;
}

std::unique_lock<std::recursive_mutex> Lock() {
    static std::recursive_mutex mutex;
    return std::unique_lock<std::recursive_mutex>(mutex);
}

std::condition_variable_any& Changed() {
    static std::condition_variable_any changed;
    return changed;
}

std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (const wchar_t c : text) {
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return narrow;
}

void Record(const std::string& line) { The().transcript.push_back(line); }

sys::Handle NewHandle(Entry entry) {
    const std::uintptr_t value = The().nextHandle++;
    The().handles[value] = std::move(entry);
    return reinterpret_cast<sys::Handle>(value);
}

Entry* Find(sys::Handle handle) {
    const auto found = The().handles.find(reinterpret_cast<std::uintptr_t>(handle));
    return found == The().handles.end() ? nullptr : &found->second;
}

std::wstring InNamespace(const std::wstring& name) {
    const std::wstring global = dbwin::kGlobalPrefix;
    if (The().session == 0 && name.rfind(global, 0) == 0) {
        return name.substr(global.size());
    }
    return name;
}

}  // namespace fake

namespace fakesys {

void Reset() {
    const auto lock = fake::Lock();
    fake::The() = fake::System{};
}

std::vector<std::string> Transcript() {
    const auto lock = fake::Lock();
    return fake::The().transcript;
}

}  // namespace fakesys
