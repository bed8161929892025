// "Data" naming something that is no disk file and never drains: a FIFO as Legacy.log whose
// reader never reads, a named pipe whose server accepts and never reads. A write into either
// would wait for ever; the run refuses them at once, so it takes about as long as the same run
// with an ordinary log, measured in the same test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/win32support/WinTestSupport.h"

namespace {

using wintest::RegistryView;

constexpr ULONGLONG kAllowedMs = 10000;  // what an output may add to a run, at most
constexpr DWORD kHangMs = 60000;         // beyond the allowance: the run is taken for hung

// A named pipe server that accepts every client and never reads, until it goes out of scope.
class SilentPipeServer {
public:
    explicit SilentPipeServer(const std::wstring& name)
        : m_name(name), m_stop(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        m_thread = std::thread([this] { Serve(); });
    }
    ~SilentPipeServer() {
        SetEvent(m_stop);
        m_thread.join();
        for (const HANDLE pipe : m_pipes) {
            CloseHandle(pipe);
        }
        CloseHandle(m_stop);
        CloseHandle(m_ready);
    }
    bool Listening() const {
        return WaitForSingleObject(m_ready, wintest::kStuckMs) == WAIT_OBJECT_0;
    }

private:
    void Serve() {
        const HANDLE connected = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        for (;;) {
            const HANDLE pipe = CreateNamedPipeW(
                m_name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
            if (pipe == INVALID_HANDLE_VALUE) {
                break;
            }
            m_pipes.push_back(pipe);
            OVERLAPPED overlapped = {};
            overlapped.hEvent = connected;
            ResetEvent(connected);
            const bool at = ConnectNamedPipe(pipe, &overlapped) != FALSE ||
                            GetLastError() == ERROR_PIPE_CONNECTED;
            SetEvent(m_ready);
            const HANDLE events[] = {connected, m_stop};
            if (!at && WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0) {
                CancelIo(pipe);
                break;
            }
        }
        CloseHandle(connected);
    }

    std::wstring m_name;
    HANDLE m_stop;
    HANDLE m_ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<HANDLE> m_pipes;
    std::thread m_thread;
};

// Runs QMLicenseCmd.exe with stray words, one record each, and says how long it took; the run is
// ended, and the test fails, when it takes longer than limitMs.
ULONGLONG TimedRun(int words, DWORD limitMs) {
    std::wstring arguments;
    for (int i = 0; i < words; ++i) {
        arguments += L" w" + std::to_wstring(i);
    }
    const ULONGLONG start = GetTickCount64();
    const HANDLE run = wintest::StartProcess(
        wintest::Quoted(wintest::BuildDirectory() + L"\\QMLicenseCmd.exe") + arguments);
    EXPECT_NE(run, nullptr) << GetLastError();
    if (run == nullptr) {
        return 0;
    }
    EXPECT_TRUE(wintest::WaitOrEnd(run, limitMs)) << "the run hung and was ended";
    CloseHandle(run);
    return GetTickCount64() - start;
}

enum class Output { Fifo, NamedPipe };

struct OutputCase {
    const char* name;
    Output output;
    int words;  // enough to fill a FIFO's buffer; a named pipe hangs on the first record
};

void PrintTo(const OutputCase& value, std::ostream* out) { *out << value.name; }

class LogOutputTest : public ::testing::TestWithParam<OutputCase> {
protected:
    const wintest::ScopedLicenceManagerKey m_key;
};

TEST_P(LogOutputTest, OutputThatNeverDrainsAddsAtMostTenSecondsToARun) {
    const OutputCase& output = GetParam();
    wintest::TempDirectory ordinary;
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", ordinary.Path());
    const ULONGLONG baseline = TimedRun(output.words, kHangMs);
    ASSERT_FALSE(wintest::ReadFileBytes(ordinary.File(L"Legacy.log")).empty());

    wintest::TempDirectory directory;
    std::unique_ptr<wintest::UnixFifo> fifo;  // removed before its directory
    std::unique_ptr<SilentPipeServer> server;
    HANDLE reader = INVALID_HANDLE_VALUE;
    if (output.output == Output::Fifo) {
        const std::wstring path = directory.File(L"Legacy.log");
        if (wintest::UnderWine()) {
            fifo = std::make_unique<wintest::UnixFifo>(path);
        }
        if (fifo == nullptr || !fifo->Made()) {
            GTEST_SKIP() << "a FIFO needs Wine's start /unix and mkfifo";
        }
        // A reader that has the FIFO open and never reads, so that writes fill it up.
        reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(reader, INVALID_HANDLE_VALUE) << GetLastError();
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", directory.Path());
    } else {
        const std::wstring data = wintest::UniqueName(L"\\\\.\\pipe\\qmlogtest-");
        server = std::make_unique<SilentPipeServer>(data + L"\\Legacy.log");
        ASSERT_TRUE(server->Listening());
        wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", data);
    }
    const ULONGLONG elapsed = TimedRun(output.words, static_cast<DWORD>(baseline + kHangMs));
    if (reader != INVALID_HANDLE_VALUE) {
        CloseHandle(reader);
    }
    EXPECT_LT(elapsed, baseline + kAllowedMs) << "against " << baseline << " ms with a disk file";
}

INSTANTIATE_TEST_SUITE_P(Outputs, LogOutputTest,
                         ::testing::Values(OutputCase{"Fifo", Output::Fifo, 1000},
                                           OutputCase{"NamedPipe", Output::NamedPipe, 10}),
                         [](const ::testing::TestParamInfo<OutputCase>& testCase) {
                             return testCase.param.name;
                         });

}  // namespace
