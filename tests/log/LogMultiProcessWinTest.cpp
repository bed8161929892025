// Several processes appending to one log at once: the file is shared without restriction, and
// each record must still land whole.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LogWinTest.h"
#include "tests/support/LogRecord.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using wintest::RegistryView;

HANDLE StartProbe(const std::wstring& arguments) {
    return wintest::StartProcess(
        wintest::Quoted(wintest::BuildDirectory() + L"\\LogLocationProbe.exe") + L" " + arguments);
}

struct Writers {
    int processes;
    int recordsEach;
};

void PrintTo(const Writers& value, std::ostream* out) {
    *out << value.processes << " x " << value.recordsEach;
}

class LogMultiProcessTest : public ::testing::TestWithParam<Writers> {};

TEST_P(LogMultiProcessTest, ProcessesAppendEveryRecordWholeIntoOneLog) {
    const int kProcesses = GetParam().processes;
    const int kRecordsEach = GetParam().recordsEach;
    wintest::ScopedLicenceManagerKey key;
    wintest::TempDirectory data;
    wintest::SetLicenceManagerString(RegistryView::Bit32, L"Data", data.Path());

    std::vector<HANDLE> processes;
    for (int p = 0; p < kProcesses; ++p) {
        const HANDLE process =
            StartProbe(L"proc-" + std::to_wstring(p) + L" " + std::to_wstring(kRecordsEach));
        ASSERT_NE(process, nullptr) << GetLastError();
        processes.push_back(process);
    }
    for (const HANDLE process : processes) {
        EXPECT_EQ(WaitForSingleObject(process, 60000), WAIT_OBJECT_0);
        DWORD exitCode = 1;
        GetExitCodeProcess(process, &exitCode);
        EXPECT_EQ(exitCode, 0u);
        CloseHandle(process);
    }

    const auto lines = wintest::SplitCrLfLines(wintest::ReadFileBytes(data.File(L"Legacy.log")));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kProcesses * kRecordsEach));
    std::map<std::string, int> nextRecord;  // per process: records come in the order written
    std::map<std::string, unsigned long> processIds;
    for (const std::string& line : lines) {
        const auto record = testsupport::ParseDetailedRecord(line);
        ASSERT_TRUE(record.has_value()) << "not a whole record: " << line;
        EXPECT_EQ(record->tag, std::string("LogLocationProbe.exe *32"));
        const size_t blank = record->message.find(' ');
        ASSERT_NE(blank, std::string::npos) << line;
        const std::string writer = record->message.substr(0, blank);
        EXPECT_EQ(record->message.substr(blank + 1),
                  "record-" + std::to_string(nextRecord[writer]++))
            << line;
        const auto known = processIds.emplace(writer, record->processId);
        EXPECT_EQ(known.first->second, record->processId) << line;
    }
    ASSERT_EQ(nextRecord.size(), static_cast<size_t>(kProcesses));
    for (const auto& writer : nextRecord) {
        EXPECT_EQ(writer.second, kRecordsEach) << writer.first;
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, LogMultiProcessTest,
                         ::testing::Values(Writers{4, 500}, Writers{8, 1000}),
                         [](const ::testing::TestParamInfo<Writers>& testCase) {
                             return std::to_string(testCase.param.processes) + "x" +
                                    std::to_string(testCase.param.recordsEach);
                         });

}  // namespace
