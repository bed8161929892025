// Launch mode over the fake of its thin calls: PROGRAM's command line passed on as it was given,
// the debug loop (which events are continued how, which handles closed, the exit code), and a
// message read out of the debuggee's memory whole, however long, up to the end of what can be
// read.
#include "viewer/core/LaunchMode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/fake/FakeSystem.h"

namespace {

using fakesys::kDebuggeeMemory;
using Event = sys::DebugEvent;

Event Of(Event::Kind kind) {
    Event event;
    event.kind = kind;
    event.processId = 40;
    event.threadId = 41;
    return event;
}

Event Exception(std::uint32_t code) {
    Event event = Of(Event::Exception);
    event.exception = code;
    return event;
}

Event DebugString(std::uint64_t at, std::uint16_t length) {
    Event event = Of(Event::DebugString);
    event.address = kDebuggeeMemory + at;
    event.length = length;
    return event;
}

Event Exit(std::uint32_t code) {
    Event event = Of(Event::ProcessExited);
    event.exitCode = code;
    return event;
}

std::vector<std::string> Continues() {
    std::vector<std::string> continues;
    for (const std::string& call : fakesys::Transcript()) {
        if (call.rfind("continues ", 0) == 0) {
            continues.push_back(call.substr(10));
        }
    }
    return continues;
}

class LaunchModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakesys::Reset();
        fakesys::SetOwnCommandLine(L"\"C:\\Tools\\QMDebugView.exe\"  QMLicenseCmd.exe /s");
    }
};

TEST_F(LaunchModeTest, PassesTheProgramsCommandLineOnAsItWasGiven) {
    for (const auto& [own, program] : std::vector<std::pair<std::wstring, std::wstring>>{
             {L"QMDebugView.exe QMLicenseCmd.exe  /family \"F G\"\t/s",
              L"QMLicenseCmd.exe  /family \"F G\"\t/s"},
             {L"\"C:\\My Tools\\QMDebugView.exe\" \t \"C:\\A B\\p.exe\" x",
              L"\"C:\\A B\\p.exe\" x"},
             {L"\"C:\\unclosed QMDebugView.exe", L""}}) {
        EXPECT_EQ(ProgramLine(own), program);
    }
    fakesys::SetDebuggee({Exit(0)}, "");
    EXPECT_EQ(RunUnderDebugger(), 0);
    EXPECT_EQ(fakesys::StartedCommandLine(), L"QMLicenseCmd.exe /s");
}

TEST_F(LaunchModeTest, CopiesEachMessageAndContinuesOnlyTheFirstBreakpointAsHandled) {
    const std::string memory = std::string("one\r\n\0two\0", 10);
    fakesys::SetDebuggee(
        {fakesys::WithFile(Of(Event::ProcessCreated)), fakesys::WithFile(Of(Event::DllLoaded)),
         Of(Event::DllLoaded), Exception(0x4000001F), DebugString(0, 6), Exception(0x80000003),
         Exception(0xC0000005), DebugString(6, 4), Of(Event::Other), Exit(7)},
        memory);
    EXPECT_EQ(RunUnderDebugger(), 7);
    EXPECT_EQ(fakesys::StandardOutputText(), "one\r\ntwo");
    EXPECT_EQ(Continues(),
              (std::vector<std::string>{"40 DBG_CONTINUE", "40 DBG_CONTINUE", "40 DBG_CONTINUE",
                                        "40 DBG_CONTINUE",  // the loader's breakpoint, WoW64's code
                                        "40 DBG_CONTINUE", "40 DBG_EXCEPTION_NOT_HANDLED",
                                        "40 DBG_EXCEPTION_NOT_HANDLED", "40 DBG_CONTINUE",
                                        "40 DBG_CONTINUE", "40 DBG_CONTINUE"}));
    EXPECT_EQ(fakesys::FileHandles(), 0u);  // the image files' handles were closed
}

TEST_F(LaunchModeTest, AProgramThatCannotBeStartedOrIsLostGives2) {
    fakesys::SetDebuggee({}, "", 2);
    EXPECT_EQ(RunUnderDebugger(), 2);
    fakesys::SetDebuggee({Of(Event::ProcessCreated)}, "");
    EXPECT_EQ(RunUnderDebugger(), 2);  // its events end without its exit
}

struct LongString {
    const char* name;
    size_t length;         // of the text, without its zero
    std::uint16_t given;   // what the event says: the low 16 bits of the length with the zero
    size_t readableAfter;  // bytes that can be read after the zero
};

void PrintTo(const LongString& c, std::ostream* out) { *out << c.name; }

class ReadDebugStringTest : public LaunchModeTest,
                            public ::testing::WithParamInterface<LongString> {};

TEST_P(ReadDebugStringTest, ReadsTheWholeTextUpToItsZero) {
    std::string text(GetParam().length, 'x');
    for (size_t i = 0; i < text.size(); i += 1000) {
        text[i] = static_cast<char>('a' + i / 1000 % 26);  // a misplaced piece shows
    }
    fakesys::SetDebuggee({}, text + '\0' + std::string(GetParam().readableAfter, 'z'));
    EXPECT_EQ(ReadDebugString(nullptr, kDebuggeeMemory, GetParam().given), text);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ReadDebugStringTest,
    ::testing::Values(LongString{"Short", 5, 6, 100},
                      LongString{"LongerThan64KiB", 70000, 70001 & 0xFFFF, 100000},
                      LongString{"Of64KiBWithItsZeroSaidAs0", 65535, 0, 100000},
                      LongString{"LongerThan64KiBAtTheEndOfReadableMemory", 200000, 200001 & 0xFFFF,
                                 0},
                      LongString{"SaidAs0AtTheEndOfReadableMemory", 1000, 0, 0}),
    [](const ::testing::TestParamInfo<LongString>& param) { return param.param.name; });

}  // namespace
