// Which shared objects the listener asks for, and what it says when they are refused, over the
// fake of its thin calls: Wine lets every process create Global\ objects and runs nothing in
// session 0, so the refusal a viewer without administrator rights meets and the viewer in
// session 0 are played here, as Windows behaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/win32support/DebugProtocol.h"
#include "viewer/core/DebugOutputChannel.h"
#include "viewer/fake/FakeSystem.h"

namespace {

const std::wstring kGlobal = dbwintest::kGlobal;
const std::vector<std::wstring> kSession = {dbwintest::kBuffer, dbwintest::kDataReady,
                                            dbwintest::kBufferReady};
const std::vector<std::wstring> kBoth = {dbwintest::kBuffer,
                                         dbwintest::kDataReady,
                                         dbwintest::kBufferReady,
                                         kGlobal + dbwintest::kBuffer,
                                         kGlobal + dbwintest::kDataReady,
                                         kGlobal + dbwintest::kBufferReady};

constexpr std::uint32_t kAccessDenied = 5;
constexpr std::uint32_t kAlreadyExists = 183;

struct Case {
    const char* name;
    bool global;
    std::uint32_t session;
    std::wstring refused;  // the name another program holds, empty for none
    std::uint32_t error;   // what creating it meets: refused (5) or found (183)
    std::vector<std::wstring> asked;
    size_t channels;
    std::string problem;  // how the reason begins; empty when none is expected
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ChannelSeamTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { fakesys::Reset(); }
};

TEST_P(ChannelSeamTest, AsksForTheObjectsOfEachNamespaceOnceAndSaysWhyTheyAreRefused) {
    const Case& c = GetParam();
    fakesys::SetSession(c.session);
    if (!c.refused.empty()) {
        fakesys::HeldByAnother(c.refused, c.error);
    }
    ListenOptions options;
    options.global = c.global;
    std::wstring problem;
    const auto channels = OpenChannels(options, problem);
    EXPECT_EQ(fakesys::NamesAsked(), c.asked);
    EXPECT_EQ(channels.size(), c.channels);
    const std::string said(problem.begin(), problem.end());  // the texts here are ASCII
    if (c.problem.empty()) {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_EQ(said.substr(0, c.problem.size()), c.problem) << said;
    }
    if (c.error == kAccessDenied) {
        EXPECT_EQ(said.substr(said.size() - 9), "(error 5)") << said;
    }
}

const char kAdministrator[] =
    "--global needs administrator rights: cannot create Global\\DBWIN_BUFFER: ";

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelSeamTest,
    ::testing::Values(
        Case{"SessionOnly", false, 1, L"", 0, kSession, 1, ""},
        Case{"GlobalToo", true, 1, L"", 0, kBoth, 2, ""},
        Case{"GlobalInSession0IsTheSessionsOwn", true, 0, L"", 0, kSession, 1, ""},
        Case{"GlobalRefused", true, 1, L"Global\\DBWIN_BUFFER", kAccessDenied,
             std::vector<std::wstring>(kBoth.begin(), kBoth.begin() + 4), 0, kAdministrator},
        Case{"SessionRefusedIsNoMatterOfAdministrators",
             true,
             1,
             L"DBWIN_BUFFER",
             kAccessDenied,
             {L"DBWIN_BUFFER"},
             0,
             "cannot create DBWIN_BUFFER: "},
        Case{"GlobalTakenByAnotherListener", true, 1, L"Global\\DBWIN_DATA_READY", kAlreadyExists,
             std::vector<std::wstring>(kBoth.begin(), kBoth.begin() + 5), 0,
             "another listener already takes the debug output (Global\\DBWIN_DATA_READY exists)"}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
