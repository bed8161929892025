/*
 * Plays back a scripted debuggee. SetDebuggee stores the events, memory and start error,
 * StartDebuggee notes the command line and gives out handles, and each WaitForDebugEvent returns
 * the next event in the list. Continues and memory reads are recorded, so a test can check their
 * order. All of it lives in the shared fake state, under its lock.
 */
#include "FakeDebug.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FakeState.h"

using namespace fake;

namespace {

// What the debuggee's events with a file are given, told apart from a real handle.
const sys::Handle kFileToMake = reinterpret_cast<sys::Handle>(std::uintptr_t{1});

std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

namespace fakesys {

void SetOwnCommandLine(const std::wstring& commandLine) {
    const auto lock = fake::Lock();
    The().debuggee.ownCommandLine = commandLine;
}

void SetDebuggee(std::vector<sys::DebugEvent> events, std::string memory, std::uint32_t error) {
    const auto lock = fake::Lock();
    Debuggee& debuggee = The().debuggee;
    debuggee.events = std::move(events);
    // Playback starts over at the first event, also when an earlier debuggee was played part-way.
    debuggee.next = 0;
    debuggee.memory = std::move(memory);
    debuggee.startError = error;
}

std::wstring StartedCommandLine() {
    const auto lock = fake::Lock();
    return The().debuggee.started;
}

sys::DebugEvent WithFile(sys::DebugEvent event) {
    event.file = kFileToMake;
    return event;
}

}  // namespace fakesys

namespace sys {

std::wstring OwnCommandLine() {
    const auto lock = fake::Lock();
    return The().debuggee.ownCommandLine;
}

bool StartDebuggee(const std::wstring& commandLine, Handle& process, Handle& thread,
                   std::uint32_t& error) {
    const auto lock = fake::Lock();
    // Noted before the error is looked at, so a refused start also shows its command line.
    The().debuggee.started = commandLine;
    error = The().debuggee.startError;
    if (error != 0) {
        return false;
    }
    auto debuggee = std::make_shared<Process>();
    // Two handles to one Process: each is an entry of its own and has to be closed separately.
    process = NewHandle(Entry{nullptr, debuggee, nullptr});
    thread = NewHandle(Entry{nullptr, debuggee, nullptr});
    return true;
}

bool WaitForDebugEvent(DebugEvent& event, std::uint32_t& error) {
    const auto lock = fake::Lock();
    Debuggee& debuggee = The().debuggee;
    if (debuggee.next == debuggee.events.size()) {
        error = 6;  // ERROR_INVALID_HANDLE: no debuggee left
        return false;
    }
    event = debuggee.events[debuggee.next++];
    // The handle is made only when the event is delivered, so an event never waited for leaves no
    // handle open. The marker itself never reaches the caller.
    if (event.file == kFileToMake) {
        event.file = NewHandle(Entry{nullptr, nullptr, std::make_shared<File>()});
    }
    error = 0;
    return true;
}

void ContinueDebugEvent(std::uint32_t processId, std::uint32_t, bool handled) {
    const auto lock = fake::Lock();
    Record("continues " + std::to_string(processId) +
           (handled ? " DBG_CONTINUE" : " DBG_EXCEPTION_NOT_HANDLED"));
}

bool ReadMemory(Handle, std::uint64_t address, char* buffer, std::size_t size, std::size_t& read) {
    const auto lock = fake::Lock();
    const std::string& memory = The().debuggee.memory;
    read = 0;
    Record("reads " + std::to_string(size) + " at " + Hex(address));
    // All or nothing: with 10 bytes of memory, 4 bytes at 0x00410008 would end at offset 12, so
    // nothing is copied and read stays 0.
    if (address < fakesys::kDebuggeeMemory ||
        address - fakesys::kDebuggeeMemory + size > memory.size()) {
        return false;  // ERROR_PARTIAL_COPY
    }
    std::memcpy(buffer, memory.data() + (address - fakesys::kDebuggeeMemory), size);
    read = size;
    return true;
}

}  // namespace sys
