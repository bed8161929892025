// The taking side's rules over the fake of its thin calls: which writer a message belongs to,
// when the buffer is handed back, when a writer is let go, one listener for both names in
// session 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/core/DebugOutputChannel.h"
#include "viewer/core/DeliveryQueue.h"
#include "viewer/core/ProcessNames.h"
#include "viewer/core/TakeMessages.h"
#include "viewer/fake/FakeSystem.h"

namespace {

const std::wstring kProgram = L"C:\\Program Files\\Quellmark\\QMLicenseCmd.exe";
const std::wstring kOther = L"C:\\Windows\\System32\\svchost.exe";

class ListenerRulesTest : public ::testing::Test {
protected:
    void SetUp() override { fakesys::Reset(); }

    // Listens on the channels of the options until the writers are done, as the user's Ctrl+C
    // would end it, or until stop is signalled; returns "<id> <text>" for each message queued.
    std::vector<std::string> Listen(const ListenOptions& options, sys::Handle stop = nullptr) {
        std::wstring problem;
        const auto channels = OpenChannels(options, problem);
        EXPECT_EQ(problem, L"");
        if (stop == nullptr) {
            stop = fakesys::StopWhenIdle();
        }
        DeliveryQueue queue;
        for (const auto& channel : channels) {
            EXPECT_TRUE(TakeMessages(*channel, stop, options.process, queue));
        }
        sys::Close(stop);
        queue.Close();
        std::vector<std::string> taken;
        std::vector<Delivery> batch;
        while (queue.PopAll(batch)) {
            for (const Delivery& delivery : batch) {
                EXPECT_EQ(delivery.dropped, 0u);
                if (delivery.message) {
                    taken.push_back(std::to_string(delivery.message->processId) + " " +
                                    delivery.message->text);
                }
            }
        }
        return taken;
    }
};

TEST_F(ListenerRulesTest, WithProcessAWriterIsNamedBeforeTheBufferIsHandedBack) {
    // Each writer ends as soon as its last message is in the buffer: named only after the
    // hand-back, its last message's writer would be gone, and so would its messages.
    fakesys::AddWriter(7, kProgram, {"one", "two"});
    fakesys::AddWriter(8, kOther, {"noise"});
    fakesys::AddWriter(9, kProgram, {"three", "four"});
    ListenOptions options;
    options.process = L"qmlicensecmd.EXE";
    EXPECT_EQ(Listen(options), (std::vector<std::string>{"7 one", "7 two", "9 three", "9 four"}));
    // And let go once they had ended: at their next message.
    EXPECT_EQ(fakesys::HandlesTo(7), 0u);
    EXPECT_EQ(fakesys::HandlesTo(9), 0u);
}

TEST_F(ListenerRulesTest, WithoutProcessTheBufferIsHandedBackWithoutLookingTheWriterUp) {
    fakesys::AddWriter(7, kProgram, {"one"});
    fakesys::AddWriter(8, kOther, {"two"});
    EXPECT_EQ(Listen(ListenOptions{}), (std::vector<std::string>{"7 one", "8 two"}));
    for (const std::string& call : fakesys::Transcript()) {
        EXPECT_NE(call.rfind("OpenProcess", 0), 0u) << call;
    }
}

TEST_F(ListenerRulesTest, AWriterThatEndedIsLetGoAtItsNextMessageOrWhenANewWriterAppears) {
    ProcessNames names;
    fakesys::StartProcess(7, kProgram);
    EXPECT_EQ(names.NameOf(7), L"QMLicenseCmd.exe");
    EXPECT_EQ(fakesys::HandlesTo(7), 1u);
    fakesys::EndProcess(7);
    // A message it wrote before it ended is still its own; then it is let go.
    EXPECT_EQ(names.NameOf(7), L"QMLicenseCmd.exe");
    EXPECT_EQ(fakesys::HandlesTo(7), 0u);
    EXPECT_EQ(names.NameOf(7), L"");  // gone: its id names nothing now

    fakesys::StartProcess(8, kProgram);
    fakesys::StartProcess(9, kOther);
    EXPECT_EQ(names.NameOf(8), L"QMLicenseCmd.exe");
    fakesys::EndProcess(8);
    EXPECT_EQ(fakesys::HandlesTo(8), 1u);  // held until something happens
    EXPECT_EQ(names.NameOf(9), L"svchost.exe");
    EXPECT_EQ(fakesys::HandlesTo(8), 0u);
    EXPECT_EQ(names.Held(), 1u);
}

// A stop while a writer keeps writing, a message every 20 ms, signalled as its n-th is written:
// seen within 50 ms, so that at most 3 more are taken (the last of them from the buffer as the
// stop is seen). Every message written until then is taken, and the buffer is handed back at the
// end: the writer goes on at once with one more, lost as with any listener that ends, instead of
// waiting for the buffer.
class ListenerFloodTest : public ListenerRulesTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(ListenerFloodTest, AStopIsSeenWithin50MsAndTheBufferIsLeftFree) {
    const size_t stopAt = GetParam();
    std::vector<std::string> messages;
    for (int i = 1; i <= 40; ++i) {
        messages.push_back("m" + std::to_string(i));
    }
    fakesys::SpaceMessages(20);
    fakesys::AddWriter(7, kProgram, messages);
    std::uint32_t error = 0;
    const sys::Handle stop = sys::CreateStopEvent(error);
    ASSERT_NE(stop, nullptr);
    fakesys::SignalWhenWritten(stop, stopAt);
    const std::vector<std::string> taken = Listen(ListenOptions{}, stop);
    std::vector<std::string> written;
    for (const std::string& call : fakesys::Transcript()) {
        if (call.rfind("writes ", 0) == 0) {
            written.push_back(call.substr(std::string("writes ").size()));
        }
    }
    for (std::string& message : written) {
        message.replace(message.find(": "), 2, " ");
    }
    ASSERT_EQ(written.size(), taken.size() + 1);
    EXPECT_EQ(taken, std::vector<std::string>(written.begin(), written.end() - 1));
    EXPECT_GE(taken.size(), stopAt);
    EXPECT_LE(taken.size(), stopAt + 3);
}

INSTANTIATE_TEST_SUITE_P(StopAtMessage, ListenerFloodTest, ::testing::Values(1, 7, 30));

TEST_F(ListenerRulesTest, InSession0BothNamesAreOneBufferThatIsListenedToOnce) {
    fakesys::SetSession(0);
    fakesys::AddWriter(7, kProgram, {"session"});
    fakesys::AddWriter(8, kOther, {"service"}, L"Global\\");
    ListenOptions options;
    options.global = true;
    EXPECT_EQ(Listen(options), (std::vector<std::string>{"7 session", "8 service"}));
}

TEST_F(ListenerRulesTest, WithGlobalElsewhereBothBuffersAreListenedTo) {
    fakesys::AddWriter(8, kOther, {"service"}, L"Global\\");
    ListenOptions options;
    options.global = true;
    EXPECT_EQ(Listen(options), (std::vector<std::string>{"8 service"}));
    options.global = false;
    fakesys::Reset();
    fakesys::AddWriter(8, kOther, {"service"}, L"Global\\");
    EXPECT_EQ(Listen(options), (std::vector<std::string>{}));
}

}  // namespace
