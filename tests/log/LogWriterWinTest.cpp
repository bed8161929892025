// The log writer on real files, through the log unit's own start-up path and tag.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <regex>
#include <thread>
#include <vector>

#include "LogWinTest.h"
#include "log/QmLmCommonHelpers.h"
#include "tests/support/LogRecord.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using CQmLmCommonHelpers::LogException;
using CQmLmCommonHelpers::LogMessage;

// The tag a detailed record of this process must carry. The name is narrowed unit by unit, which
// suits ASCII program names. A 32-bit process on 64-bit Windows gets " *32" appended. The flag
// starts as FALSE, so a failed query leaves the bare name.
std::string ExpectedTag() {
    const std::wstring name = wintest::ProgramName();
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    return std::string(name.begin(), name.end()) + (wow64 ? " *32" : "");
}

class LogWriterTest : public ::testing::Test {
protected:
    // Gives each test an existing directory without a log file, whatever the test before left
    // behind.
    void SetUp() override {
        m_directory = logtest::ChildLogDirectory();
        // A fatal failure here keeps the test body from running, so no test works on a path built
        // from an empty directory.
        ASSERT_FALSE(m_directory.empty()) << "runs only in the child the main() starts";
        m_file = m_directory + L"\\Legacy.log";
        // One test removes the directory, so it is made again here; where it still exists the call
        // fails harmlessly.
        CreateDirectoryW(m_directory.c_str(), nullptr);
        // DeleteFileW refuses a read-only file, so the attribute is cleared first.
        SetFileAttributesW(m_file.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(m_file.c_str());
    }

    std::string Content() const { return wintest::ReadFileBytes(m_file); }

    // The one detailed record the file holds, checked for this process and thread.
    testsupport::LogRecord OnlyRecord() const {
        const auto lines = wintest::SplitCrLfLines(Content());
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. An empty file is parsed as "" and yields a default record, so the
        // caller's comparisons still run.
        EXPECT_EQ(lines.size(), 1u);
        const auto record = testsupport::ParseDetailedRecord(lines.empty() ? "" : lines[0]);
        EXPECT_TRUE(record.has_value()) << Content();
        return record.value_or(testsupport::LogRecord{});
    }

    std::wstring m_directory;
    std::wstring m_file;
};

TEST_F(LogWriterTest, DetailedRecordLayout) {
    // Both bounds and the record's time are compared in whole seconds, so all three may be equal.
    const std::time_t before = std::time(nullptr);
    LogMessage("hello world");
    const std::time_t after = std::time(nullptr);

    const std::string content = Content();
    ASSERT_GE(content.size(), 2u);
    EXPECT_EQ(content.substr(content.size() - 2), "\r\n");
    testsupport::LogRecord record = OnlyRecord();
    EXPECT_EQ(record.processId, GetCurrentProcessId());
    EXPECT_EQ(record.threadId, GetCurrentThreadId());
    EXPECT_EQ(record.tag, ExpectedTag());
    EXPECT_EQ(record.message, "hello world");
    // mktime reads the fields as local time and may normalise them in place, which is why the
    // record is not const.
    const std::time_t written = std::mktime(&record.time);
    EXPECT_GE(written, before);
    EXPECT_LE(written, after);
}

TEST_F(LogWriterTest, RecordThatIsNotDetailedIsTheMessageAndCrLf) {
    LogMessage("plain", false);
    EXPECT_EQ(Content(), "plain\r\n");
}

TEST_F(LogWriterTest, EmptyMessageCreatesNoFile) {
    LogMessage("");
    LogMessage("", false);
    EXPECT_FALSE(wintest::FileExists(m_file));
}

TEST_F(LogWriterTest, ExceptionWithEmptyTextIsADetailedRecord) {
    LogException("");
    EXPECT_EQ(OnlyRecord().message, "[Exception]");
}

TEST_F(LogWriterTest, LineEndsInsideTheMessageBecomeCrLfOnDisk) {
    // Each "\n" gains a "\r", even one that already follows a "\r", hence "\r\r\n" in the second
    // case. The lengths in the third keep the zero byte inside the string: 11 bytes of message, 13
    // with the CrLf.
    const struct {
        std::string message;
        std::string onDisk;
    } cases[] = {
        {"first\nsecond", "first\r\nsecond\r\n"},
        {"first\r\nsecond", "first\r\r\nsecond\r\n"},
        {std::string("zero\0inside", 11), std::string("zero\0inside\r\n", 13)},
    };
    for (const auto& c : cases) {
        // The writer appends, so without this the next case would also read the records of the
        // earlier ones.
        DeleteFileW(m_file.c_str());
        LogMessage(c.message, false);
        EXPECT_EQ(Content(), c.onDisk);
    }
    // Only the first line of a detailed record carries the prefix.
    DeleteFileW(m_file.c_str());
    LogMessage("first\nsecond");
    const auto lines = wintest::SplitCrLfLines(Content());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(testsupport::ParseDetailedRecord(lines[0]).value_or(testsupport::LogRecord{}).message,
              "first");
    EXPECT_EQ(lines[1], "second");
}

TEST_F(LogWriterTest, MessageOfOneMebibyteIsWrittenWhole) {
    std::string message(1 << 20, '\0');
    // The letters hold no line end, so the message stays one record. The period of 26 divides no
    // power of two: a lost or repeated block of 4096 bytes would shift the pattern by 14 letters
    // and show in the comparison.
    for (size_t i = 0; i < message.size(); ++i) {
        message[i] = static_cast<char>('a' + i % 26);
    }
    LogMessage(message);
    EXPECT_EQ(OnlyRecord().message, message);
}

TEST_F(LogWriterTest, ExistingContentIsKept) {
    wintest::WriteFileBytes(m_file, "earlier content\r\n");
    LogMessage("new", false);
    EXPECT_EQ(Content(), "earlier content\r\nnew\r\n");
}

// Probes by opening with no sharing, so it also reports false while another handle to the file is
// open. OPEN_EXISTING keeps the probe from creating a missing file.
bool OpensForWriting(const std::wstring& path) {
    const HANDLE writer =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (writer == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(writer);
    return true;
}

// Wine's start /unix does not wait for the Unix program, so its effect is awaited.
bool AwaitWritable(const std::wstring& path, bool writable) {
    // Counts only the time slept, so the limit is approximate. False means that the state was not
    // reached in time.
    for (DWORD waited = 0; waited < wintest::kStuckMs; waited += 10) {
        if (OpensForWriting(path) == writable) {
            return true;
        }
        Sleep(10);
    }
    return false;
}

// Makes a file refuse writers for as long as it lives: the read-only attribute where it binds;
// under Wine as root, where it binds nobody, the Unix file's immutable flag.
class WriteProtection {
public:
    explicit WriteProtection(const std::wstring& path) : m_path(path) {
        SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_READONLY);
        // The attribute is judged by its effect. If a writer still gets in, it is taken back and
        // the immutable flag is tried under Wine. Where neither works the object protects nothing,
        // so a test has to ask Holds() before relying on it.
        if (OpensForWriting(m_path)) {
            SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
            m_immutable = wintest::UnderWine() && wintest::SetUnixImmutable(m_path, true);
            AwaitWritable(m_path, !m_immutable);
        }
    }
    ~WriteProtection() { Lift(); }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;

    bool Holds() const { return !OpensForWriting(m_path); }
    // May run twice, from the test and again from the destructor. The member stays true until the
    // flag is cleared and the file is seen to be writable, so a failed attempt is repeated on
    // destruction.
    void Lift() {
        if (m_immutable) {
            m_immutable =
                !(wintest::SetUnixImmutable(m_path, false) && AwaitWritable(m_path, true));
        }
        SetFileAttributesW(m_path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }

private:
    std::wstring m_path;
    bool m_immutable = false;
};

TEST_F(LogWriterTest, ReadOnlyFileDropsTheRecordUntilItIsWritableAgain) {
    wintest::WriteFileBytes(m_file, "old\r\n");
    WriteProtection protection(m_file);
    if (!protection.Holds()) {
        GTEST_SKIP() << "this system lets a read-only or immutable file be opened for writing";
    }
    LogMessage("dropped", false);
    EXPECT_EQ(Content(), "old\r\n");
    protection.Lift();
    ASSERT_FALSE(protection.Holds()) << "the file should be writable again";
    // Only "kept" may follow the old content: a refused record is lost, not stored for the next
    // call.
    LogMessage("kept", false);
    EXPECT_EQ(Content(), "old\r\nkept\r\n");
}

TEST_F(LogWriterTest, FileHeldWithoutWriteSharingDropsTheRecordUntilReleased) {
    wintest::WriteFileBytes(m_file, "old\r\n");
    // Sharing for reading alone makes any attempt to open the file for writing fail until this
    // handle is closed.
    HANDLE holder = CreateFileW(m_file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    LogMessage("dropped", false);
    CloseHandle(holder);
    EXPECT_EQ(Content(), "old\r\n");
    LogMessage("kept", false);
    EXPECT_EQ(Content(), "old\r\nkept\r\n");
}

TEST_F(LogWriterTest, MissingDirectoryIsNotCreatedAndTheNextCallAppendsOnceItExists) {
    // Works only on an empty directory, which SetUp ensures by deleting the log file.
    ASSERT_TRUE(RemoveDirectoryW(m_directory.c_str()));
    LogMessage("dropped", false);
    EXPECT_FALSE(wintest::FileExists(m_directory));
    ASSERT_TRUE(CreateDirectoryW(m_directory.c_str(), nullptr));
    LogMessage("kept", false);
    EXPECT_EQ(Content(), "kept\r\n");
}

TEST_F(LogWriterTest, RecordsOfConcurrentThreadsAreWholeUnmixedAndComplete) {
    constexpr int kThreads = 8;
    constexpr int kRecords = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int n = 0; n < kRecords; ++n) {
                LogMessage("thread " + std::to_string(t) + " record " + std::to_string(n));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }

    const auto lines = wintest::SplitCrLfLines(Content());
    // 8 writers of 500 records give 4000 lines. Lines of different writers may alternate, but a
    // torn or merged one would break the count or the parsing below.
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kRecords));
    // One digit for the writer is enough for up to ten threads.
    const std::regex message(R"(thread ([0-9]) record ([0-9]+))");
    std::map<int, int> nextRecord;                  // per writer: the record expected next
    std::map<int, unsigned long> threadIdOfWriter;  // per writer: its thread identifier
    std::time_t previous = 0;
    for (const auto& line : lines) {
        const auto record = testsupport::ParseDetailedRecord(line);
        ASSERT_TRUE(record.has_value()) << line;
        std::smatch match;
        ASSERT_TRUE(std::regex_match(record->message, match, message)) << line;
        const int writer = std::stoi(match[1]);
        // A writer's entry starts at 0 on first use and rises with each line, so a lost, repeated
        // or reordered record of that writer fails here.
        EXPECT_EQ(std::stoi(match[2]), nextRecord[writer]++) << line;
        // emplace leaves an existing entry alone, so the identifier from the writer's first line
        // is what later lines are compared with.
        const auto known = threadIdOfWriter.emplace(writer, record->threadId).first;
        EXPECT_EQ(known->second, record->threadId) << line;
        std::tm time = record->time;
        const std::time_t written = std::mktime(&time);
        // Times may not go back from line to line, even between writers: a record stamped early
        // but written after a later one would fail once the seconds differ.
        EXPECT_GE(written, previous) << line;
        previous = written;
    }
    // Catches writers that stopped early; one without any line reads as 0 here.
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(nextRecord[t], kRecords) << "writer " << t;
    }
}

}  // namespace
