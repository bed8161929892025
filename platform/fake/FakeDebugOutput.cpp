// The debug-output channel of the fake platform: a debugger, a listener, or neither.
#include <iostream>

#include "FakePlatform.h"
#include "platform/DebugOutput.h"

namespace {

void Deliver(const std::wstring& text) {
    fake::Platform& platform = fake::Get();
    if (!platform.recordEvents) {
        return;
    }
    fake::Record(fake::Channel::Debug, fake::ToUtf8(text));
    if (platform.echoDebugToStderr) {
        std::cerr << fake::ToUtf8(text) << std::endl;
    }
}

}  // namespace

namespace platform {

bool IsDebuggerPresent() { return fake::Get().debuggerPresent; }

void WriteDebugLineToDebugger(const std::wstring& text) { Deliver(text); }

ListenerOffer OfferDebugLineToListener(const std::wstring& text,
                                       std::uint32_t timeoutMilliseconds) {
    fake::Platform& platform = fake::Get();
    if (platform.recordEvents) {
        platform.debugOffers.push_back({fake::ToUtf8(text), timeoutMilliseconds});
    }
    if (!platform.debugListenerPresent) {
        return {ListenerHandOver::NoListener, 0};
    }
    const std::optional<std::uint32_t> takesAfter = platform.debugListenerTakesAfter;
    if (!takesAfter || *takesAfter > timeoutMilliseconds) {
        return {ListenerHandOver::TimedOut, timeoutMilliseconds};
    }
    Deliver(text);
    return {ListenerHandOver::Taken, *takesAfter};
}

}  // namespace platform
