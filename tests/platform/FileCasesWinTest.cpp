// The real byte-range locks and appends against the table that the fake passes too; under Wine,
// the cases where Wine differs from Windows skip with the reason.
#include "FileCases.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

class FileCasesWinTest : public ::testing::TestWithParam<filecases::Case> {};

TEST_P(FileCasesWinTest, AnswersAsWindowsDoes) {
    if (GetParam().wineDiffers != nullptr && wintest::UnderWine()) {
        GTEST_SKIP() << GetParam().wineDiffers;
    }
    const wintest::TempDirectory directory;
    const std::wstring path = directory.File(L"Legacy.log");
    filecases::Run(GetParam(), path, [&] { return wintest::ReadFileBytes(path); });
}

INSTANTIATE_TEST_SUITE_P(Cases, FileCasesWinTest, ::testing::ValuesIn(filecases::Cases()),
                         filecases::CaseName);

}  // namespace
