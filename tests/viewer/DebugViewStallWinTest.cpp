// QMDebugView.exe --listen under Wine with an output that nobody reads: the writers go on at the
// pace they have with a file, the messages beyond the queue are counted, and the count is written
// once the output moves again.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

#include "ListenerHarness.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using viewertest::Listener;
using viewertest::RunWriter;
using viewertest::WriterRun;

// More than the queue of 4,096 and whatever the pipe holds (under Wine about 220 lines).
const unsigned kMessages = 6000;
const wchar_t kWriterName[] = L"DebugStringWriter.exe";

TEST(ListenerStallTest, UnreadOutputDoesNotSlowTheWriterAndTheDropsAreReported) {
    wintest::TempDirectory temp;
    const std::wstring filter = std::wstring(L"--seconds 120 --process ") + kWriterName;

    // The writer's pace with a file, the baseline, taken here and now.
    WriterRun baseline;
    {
        Listener listener(temp, filter + L" --output " + wintest::Quoted(temp.File(L"file.log")));
        ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
        baseline = RunWriter(temp, kMessages, L"to file");
        ASSERT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
        EXPECT_EQ(listener.Finish(), 0u);
        ASSERT_GT(baseline.micros, 0);
        // With a file the listener keeps up: nothing is dropped.
        EXPECT_EQ(
            viewertest::LinesOf(wintest::ReadFileBytes(temp.File(L"file.log")), baseline.processId)
                .size(),
            kMessages);
    }

    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
    Listener listener(temp, filter, writeEnd);
    CloseHandle(writeEnd);
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    // A stuck writer waits 10 s for each message; the bound ends it long before it is done.
    const DWORD bound = static_cast<DWORD>(baseline.micros / 1000) * 20 + viewertest::kBound;
    const WriterRun stalled = RunWriter(temp, kMessages, L"stalled", bound);
    EXPECT_EQ(stalled.exitCode, 0u);
    RecordProperty("writer_us_with_file", std::to_string(baseline.micros));
    RecordProperty("writer_us_unread_output", std::to_string(stalled.micros));
    EXPECT_LE(stalled.micros, baseline.micros * 5)
        << "with an unread output " << stalled.micros << " us, with a file " << baseline.micros;

    std::mutex outputMutex;
    std::string output;
    std::atomic<bool> listenerEnded{false};
    std::thread reader([&] {
        for (;;) {
            std::string piece;
            const bool writers = wintest::TakeWhatIsThere(readEnd, piece);
            {
                std::lock_guard<std::mutex> lock(outputMutex);
                output += piece;
            }
            if (!writers || (piece.empty() && listenerEnded)) {
                return;
            }
            if (piece.empty()) {
                Sleep(1);
            }
        }
    });
    // The output moves again: the count comes while the listener still listens.
    const std::string notice = " messages dropped while the output was stalled\r\n";
    EXPECT_TRUE(viewertest::WaitUntil([&] {
        std::lock_guard<std::mutex> lock(outputMutex);
        return output.find(notice) != std::string::npos;
    }));
    EXPECT_TRUE(wintest::PressCtrlC()) << "error " << GetLastError();
    EXPECT_EQ(listener.Finish(), 0u);
    listenerEnded = true;
    reader.join();
    CloseHandle(readEnd);

    // Delivered: "stalled 1" .. "stalled D" in order; then one line with the rest's count.
    const viewertest::Lines lines = viewertest::LinesOf(output, stalled.processId);
    const size_t delivered = lines.size();
    RecordProperty("delivered_of_unread_output", std::to_string(delivered));
    EXPECT_GE(delivered, 4096u);
    EXPECT_LT(delivered, kMessages);
    for (size_t i = 0; i < delivered; ++i) {
        ASSERT_EQ(lines[i], "stalled " + std::to_string(i + 1));
    }
    const std::string count = "[QMDebugView] " + std::to_string(kMessages - delivered) + notice;
    EXPECT_EQ(output.size() >= count.size() ? output.substr(output.size() - count.size()) : output,
              count);
    EXPECT_EQ(output.find("[QMDebugView]"), output.size() - count.size());
}

}  // namespace
