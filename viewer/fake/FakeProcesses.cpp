#include "FakeProcesses.h"

#include <algorithm>

#include "FakeState.h"
#include "viewer/core/SysProcesses.h"

using namespace fake;

namespace fakesys {

void StartProcess(std::uint32_t id, const std::wstring& imagePath) {
    const auto lock = fake::Lock();
    auto process = std::make_shared<Process>();
    process->id = id;
    process->image = imagePath;
    The().running[id] = process;
    The().processes[id] = process;
}

void EndProcess(std::uint32_t id) {
    const auto lock = fake::Lock();
    const auto running = The().running.find(id);
    if (running != The().running.end()) {
        running->second->ended = true;
        The().running.erase(running);  // gone once no handle holds it
    }
}

size_t HandlesTo(std::uint32_t id) {
    const auto lock = fake::Lock();
    return static_cast<size_t>(
        std::count_if(The().handles.begin(), The().handles.end(), [id](const auto& handle) {
            return handle.second.process != nullptr && handle.second.process->id == id;
        }));
}

}  // namespace fakesys

namespace sys {

Handle OpenProcessToWatch(std::uint32_t processId) {
    const auto lock = fake::Lock();
    Record("OpenProcess " + std::to_string(processId));
    const auto known = The().processes.find(processId);
    std::shared_ptr<Process> process =
        known == The().processes.end() ? nullptr : known->second.lock();
    return process == nullptr ? nullptr : NewHandle(Entry{nullptr, process, nullptr});
}

bool ImagePath(Handle process, std::wstring& path) {
    const auto lock = fake::Lock();
    Entry* entry = Find(process);
    if (entry == nullptr || entry->process == nullptr) {
        return false;
    }
    path = entry->process->image;
    return true;
}

bool HasEnded(Handle process) {
    const auto lock = fake::Lock();
    Entry* entry = Find(process);
    return entry != nullptr && entry->process != nullptr && entry->process->ended;
}

}  // namespace sys
