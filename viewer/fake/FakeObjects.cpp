#include "FakeObjects.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>

#include "FakeProcesses.h"
#include "FakeState.h"
#include "platform/DebugOutputProtocol.h"
#include "viewer/core/SysObjects.h"

using namespace fake;

namespace {

// The error the fake gives a wait that nothing would ever end: a test that forgot to end it.
constexpr std::uint32_t kErrorInvalidParameter = 87;  // ERROR_INVALID_PARAMETER

sys::Handle CreateNamed(const std::wstring& name, Object::Kind kind, std::uint32_t size,
                        std::uint32_t& error) {
    The().asked.push_back(name);
    const std::wstring key = InNamespace(name);
    const auto refused = The().heldByAnother.find(key);
    if (refused != The().heldByAnother.end() && refused->second != sys::kErrorAlreadyExists) {
        error = refused->second;
        return nullptr;
    }
    const auto known = The().names.find(key);
    if (known != The().names.end()) {
        if (const std::shared_ptr<Object> existing = known->second.lock()) {
            error = sys::kErrorAlreadyExists;
            return NewHandle(Entry{existing, nullptr, nullptr});
        }
    }
    auto object = std::make_shared<Object>();
    object->kind = kind;
    object->name = key;
    object->memory.assign(size, '\0');
    The().names[key] = object;
    error = 0;
    return NewHandle(Entry{object, nullptr, nullptr});
}

std::shared_ptr<Object> Named(const std::wstring& name) {
    const auto known = The().names.find(name);
    return known == The().names.end() ? nullptr : known->second.lock();
}

void EndWriter(std::uint32_t id) {
    Record("ends " + std::to_string(id));
    fakesys::EndProcess(id);
}

// The buffer of a namespace is free: the first writer there takes it, as OutputDebugString
// does once it has the writers' mutex.
void LetAWriterIn(const std::wstring& prefix) {
    const std::shared_ptr<Object> ready = Named(InNamespace(prefix + dbwin::kBufferReady));
    const std::shared_ptr<Object> data = Named(InNamespace(prefix + dbwin::kDataReady));
    const std::shared_ptr<Object> buffer = Named(InNamespace(prefix + dbwin::kBuffer));
    auto writer = std::find_if(The().writers.begin(), The().writers.end(), [&](const Writer& w) {
        return InNamespace(w.prefix) == InNamespace(prefix);
    });
    if (ready == nullptr || data == nullptr || buffer == nullptr || !ready->signalled ||
        writer == The().writers.end()) {
        return;
    }
    ready->signalled = false;
    The().clock += The().messageSpacing;
    const std::string text = writer->messages.front().substr(0, dbwin::kMaxTextBytes);
    writer->messages.pop_front();
    std::memcpy(buffer->memory.data(), &writer->id, dbwin::kProcessIdSize);
    std::memcpy(buffer->memory.data() + dbwin::kProcessIdSize, text.c_str(), text.size() + 1);
    data->signalled = true;
    Changed().notify_all();
    Record("writes " + std::to_string(writer->id) + ": " + text);
    if (++The().messagesWritten == The().signalAtMessage) {
        sys::Signal(The().signalledAtMessage);
    }
    if (writer->messages.empty()) {
        const std::uint32_t id = writer->id;
        The().writers.erase(writer);
        EndWriter(id);
    }
}

// Writers that came while a buffer was free take it now.
void LetWritersIn() {
    std::set<std::wstring> prefixes;
    for (const Writer& writer : The().writers) {
        prefixes.insert(writer.prefix);
    }
    for (const std::wstring& prefix : prefixes) {
        LetAWriterIn(prefix);
    }
}

bool TakeSignal(sys::Handle handle) {
    Entry* entry = Find(handle);
    if (entry == nullptr || entry->object == nullptr || !entry->object->signalled) {
        return false;
    }
    if (!entry->object->manualReset) {
        entry->object->signalled = false;
    }
    return true;
}

// No writer is left where a listener has the buffer (elsewhere OutputDebugString gives up at
// once), and no message waits in a buffer: the listener has taken all there is.
bool NothingLeftToTake() {
    for (const Writer& writer : The().writers) {
        if (Named(InNamespace(writer.prefix + dbwin::kBuffer)) != nullptr) {
            return false;
        }
    }
    for (const auto& named : The().names) {
        const std::shared_ptr<Object> object = named.second.lock();
        const std::wstring& name = named.first;
        const std::wstring data = dbwin::kDataReady;
        if (object != nullptr && object->signalled && name.size() >= data.size() &&
            name.compare(name.size() - data.size(), data.size(), data) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

namespace fakesys {

void SetSession(std::uint32_t session) {
    const auto lock = fake::Lock();
    The().session = session;
}

void HeldByAnother(const std::wstring& name, std::uint32_t error) {
    const auto lock = fake::Lock();
    const std::wstring key = InNamespace(name);
    The().heldByAnother[key] = error;
    if (error == sys::kErrorAlreadyExists) {
        auto object = std::make_shared<Object>();
        object->name = key;
        The().names[key] = object;
        The().othersObjects.push_back(object);
    }
}

std::vector<std::wstring> NamesAsked() {
    const auto lock = fake::Lock();
    return The().asked;
}

sys::Handle StopWhenIdle() {
    const auto lock = fake::Lock();
    auto object = std::make_shared<Object>();
    object->manualReset = true;
    The().idleEvent = NewHandle(Entry{object, nullptr, nullptr});
    return The().idleEvent;
}

void SpaceMessages(std::uint64_t milliseconds) {
    const auto lock = fake::Lock();
    The().messageSpacing = milliseconds;
}

void SignalWhenWritten(sys::Handle event, size_t count) {
    const auto lock = fake::Lock();
    The().signalledAtMessage = event;
    The().signalAtMessage = count;
}

void AddWriter(std::uint32_t id, const std::wstring& imagePath, std::vector<std::string> messages,
               const std::wstring& prefix) {
    StartProcess(id, imagePath);
    The().writers.push_back(
        Writer{id, prefix, std::deque<std::string>(messages.begin(), messages.end())});
}

}  // namespace fakesys

namespace sys {

Handle CreateSharedMemory(const std::wstring& name, std::uint32_t size, std::uint32_t& error) {
    const auto lock = fake::Lock();
    return CreateNamed(name, Object::Mapping, size, error);
}

const char* MapForReading(Handle mapping, std::uint32_t size, std::uint32_t& error) {
    const auto lock = fake::Lock();
    Entry* entry = Find(mapping);
    if (entry == nullptr || entry->object == nullptr || entry->object->kind != Object::Mapping ||
        entry->object->memory.size() < size) {
        error = kErrorAccessDenied;
        return nullptr;
    }
    return entry->object->memory.data();
}

void Unmap(const char*) {}

Handle CreateNamedEvent(const std::wstring& name, std::uint32_t& error) {
    const auto lock = fake::Lock();
    return CreateNamed(name, Object::Event, 0, error);
}

void Signal(Handle event) {
    const auto lock = fake::Lock();
    Entry* entry = Find(event);
    if (entry == nullptr || entry->object == nullptr) {
        return;
    }
    entry->object->signalled = true;
    Changed().notify_all();
    const std::wstring& name = entry->object->name;
    Record("SetEvent " + (name.empty() ? std::string("(unnamed)") : Narrow(name)));
    const std::wstring ready = dbwin::kBufferReady;
    if (name.size() >= ready.size() &&
        name.compare(name.size() - ready.size(), ready.size(), ready) == 0) {
        LetAWriterIn(name.substr(0, name.size() - ready.size()));
    }
}

// Its time is not played (FakeObjects.h): nothing else could end the wait.
std::uint32_t SignalAndWait(Handle toSignal, Handle toWaitFor, std::uint32_t /*milliseconds*/,
                            std::uint32_t& error) {
    const auto lock = fake::Lock();
    error = 0;
    Signal(toSignal);
    LetWritersIn();
    return TakeSignal(toWaitFor) ? 0 : kWaitTimeout;
}

std::uint32_t WaitForEither(Handle first, Handle second, std::uint32_t& error) {
    auto lock = fake::Lock();
    error = 0;
    for (;;) {
        LetWritersIn();
        if (TakeSignal(first)) {
            return 0;
        }
        if (TakeSignal(second)) {
            return 1;
        }
        if (The().idleEvent != nullptr) {
            Record("idle");
            Signal(The().idleEvent);
        } else if (The().stopEvents != 0) {
            Changed().wait(lock);  // for the listener's main thread to stop it
        } else {
            // Nothing would ever wake this wait: a test that forgot to end it.
            error = kErrorInvalidParameter;
            return kWaitFailed;
        }
    }
}

Handle CreateStopEvent(std::uint32_t& error) {
    const auto lock = fake::Lock();
    auto object = std::make_shared<Object>();
    object->manualReset = true;
    object->listenersStop = true;
    ++The().stopEvents;
    error = 0;
    return NewHandle(Entry{object, nullptr, nullptr});
}

bool WaitForSignal(Handle handle, std::uint32_t milliseconds) {
    auto lock = fake::Lock();
    for (;;) {
        if (TakeSignal(handle)) {
            return true;
        }
        if (milliseconds == 0) {
            return false;
        }
        // A listener that leaves a writer waiting for ever (no thread takes its buffer) is let
        // through after a while, so that its test fails instead of hanging.
        if (!NothingLeftToTake() &&
            Changed().wait_for(lock, std::chrono::seconds(10)) == std::cv_status::no_timeout) {
            continue;
        }
        if (!NothingLeftToTake()) {
            Record("writers left waiting");
        }
        if (milliseconds != kWaitForever) {
            The().clock += milliseconds;
            Record("waited " + std::to_string(milliseconds) + " ms");
            return false;
        } else if (!fake::PressCtrlC()) {
            return true;  // the default handler would end the process here
        }
    }
}

void Close(Handle handle) {
    const auto lock = fake::Lock();
    if (reinterpret_cast<std::uintptr_t>(handle) == kStandardOutput) {
        return;
    }
    const auto closed = The().handles.find(reinterpret_cast<std::uintptr_t>(handle));
    if (closed == The().handles.end()) {
        return;
    }
    const std::shared_ptr<File> file = closed->second.file;
    if (closed->second.object != nullptr && closed->second.object->listenersStop) {
        --The().stopEvents;
    }
    The().handles.erase(closed);
    if (file != nullptr) {
        ClosedFile(file);
    }
}

bool SessionOfThisProcess(std::uint32_t& session) {
    const auto lock = fake::Lock();
    session = The().session;
    return true;
}

std::wstring ErrorText(std::uint32_t error) {
    const auto lock = fake::Lock();
    return error == kErrorAccessDenied ? L"Access is denied.\r\n" : L"";
}

// Ordinal, ignoring case: the fake knows the ASCII letters only.
bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b) {
    const auto lock = fake::Lock();
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](wchar_t x, wchar_t y) { return upper(x) == upper(y); });
}

}  // namespace sys
