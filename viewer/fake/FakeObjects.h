#pragma once

// The fake of SysObjects.h: named objects in a session's namespaces, and writers that hand
// messages over through the protocol's objects.
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/core/SysObjects.h"

namespace fakesys {

// This process's session. In session 0 the Global\ names lead to the session's own objects.
void SetSession(std::uint32_t session);
// Another program holds an object of this name: creating it finds it (kErrorAlreadyExists), or,
// with kErrorAccessDenied, is refused, as an object of another user's is (and as the Global\
// namespace is to a process without administrator rights).
void HeldByAnother(const std::wstring& name, std::uint32_t error);
// The names the viewer asked to create, in order.
std::vector<std::wstring> NamesAsked();
// A manual-reset event, the stop event of a test that takes messages without the listener, that
// is signalled when a wait would block for ever instead (the user's Ctrl+C).
sys::Handle StopWhenIdle();
// A process that writes these messages through the protocol of the namespace (prefix L"" or
// L"Global\\"), one each time the listener frees the buffer, in the order the writers were
// added; it ends as soon as its last message is in the buffer, as a writer that has nothing more
// to say does.
void AddWriter(std::uint32_t id, const std::wstring& imagePath, std::vector<std::string> messages,
               const std::wstring& prefix = L"");

// Writers at a pace: each message comes this many ms after the one before, on the fake's clock.
void SpaceMessages(std::uint64_t milliseconds);
// Signals event (a test's stop) as the writers leave their count-th message in a buffer: the
// user's Ctrl+C while messages keep coming.
void SignalWhenWritten(sys::Handle event, size_t count);

// The listener's own waits, on its threads: a taker's wait for a message blocks until one comes
// or the stop event is signalled; the main thread's wait for the stop event, once no writer is
// left and no message waits in a buffer, lets its time pass on the fake's clock, or, without a
// time, is ended by the user's Ctrl+C (see FakeConsole.h). A taker's wait with a time ends at once
// when no writer is waiting to be let in: nothing else could end it, and its time is not played
// on the clock, which is the deadline's.

}  // namespace fakesys
