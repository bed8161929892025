// Which shared objects the listener asks for, and what it says when they are refused, through the
// seam where it creates them: Wine lets every process create Global\ objects and runs nothing in
// session 0, so the refusal a viewer without administrator rights meets and the viewer in
// session 0 are played here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DebugOutputChannel.h"

namespace {

// Gives unnamed objects of the real kinds, so that no listener of the session is disturbed, and
// records the names asked for; a name may be refused or reported as existing.
class FakeObjects : public NamedObjects {
public:
    FakeObjects(DWORD session, std::wstring refused, DWORD error)
        : m_session(session), m_refused(std::move(refused)), m_error(error) {}

    HANDLE NewMapping(const std::wstring& name, DWORD size) override {
        return Give(name, CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size,
                                             nullptr));
    }
    HANDLE NewEvent(const std::wstring& name) override {
        return Give(name, CreateEventW(nullptr, FALSE, FALSE, nullptr));
    }
    DWORD SessionOfThisProcess() override { return m_session; }

    std::vector<std::wstring> asked;

private:
    HANDLE Give(const std::wstring& name, HANDLE object) {
        asked.push_back(name);
        SetLastError(ERROR_SUCCESS);
        if (name == m_refused) {
            if (m_error != ERROR_ALREADY_EXISTS) {
                CloseHandle(object);
                object = nullptr;
            }
            SetLastError(m_error);
        }
        return object;
    }
    const DWORD m_session;
    const std::wstring m_refused;
    const DWORD m_error;
};

const std::vector<std::wstring> kSession = {L"DBWIN_BUFFER", L"DBWIN_DATA_READY",
                                            L"DBWIN_BUFFER_READY"};
const std::vector<std::wstring> kBoth = {
    L"DBWIN_BUFFER",         L"DBWIN_DATA_READY",         L"DBWIN_BUFFER_READY",
    L"Global\\DBWIN_BUFFER", L"Global\\DBWIN_DATA_READY", L"Global\\DBWIN_BUFFER_READY"};

struct Case {
    const char* name;
    bool global;
    DWORD session;
    std::wstring refused;  // the name refused, empty for none
    DWORD error;
    std::vector<std::wstring> asked;
    size_t channels;
    std::string problem;  // how the reason begins; empty when none is expected
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ChannelSeamTest : public ::testing::TestWithParam<Case> {};

TEST_P(ChannelSeamTest, AsksForTheObjectsOfEachNamespaceOnceAndSaysWhyTheyAreRefused) {
    const Case& c = GetParam();
    FakeObjects objects(c.session, c.refused, c.error);
    ListenOptions options;
    options.global = c.global;
    std::wstring problem;
    const auto channels = OpenChannels(options, objects, problem);
    EXPECT_EQ(objects.asked, c.asked);
    EXPECT_EQ(channels.size(), c.channels);
    const std::string said(problem.begin(), problem.end());  // the texts here are ASCII
    if (c.problem.empty()) {
        EXPECT_EQ(said, "");
    } else {
        EXPECT_EQ(said.substr(0, c.problem.size()), c.problem) << said;
    }
    if (c.error == ERROR_ACCESS_DENIED) {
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
        Case{"GlobalRefused", true, 1, L"Global\\DBWIN_BUFFER", ERROR_ACCESS_DENIED,
             std::vector<std::wstring>(kBoth.begin(), kBoth.begin() + 4), 0, kAdministrator},
        Case{"SessionRefusedIsNoMatterOfAdministrators",
             true,
             1,
             L"DBWIN_BUFFER",
             ERROR_ACCESS_DENIED,
             {L"DBWIN_BUFFER"},
             0,
             "cannot create DBWIN_BUFFER: "},
        Case{"GlobalTakenByAnotherListener", true, 1, L"Global\\DBWIN_DATA_READY",
             ERROR_ALREADY_EXISTS, std::vector<std::wstring>(kBoth.begin(), kBoth.begin() + 5), 0,
             "another listener already takes the debug output (Global\\DBWIN_DATA_READY exists)"}),
    [](const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

}  // namespace
