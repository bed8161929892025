// The fake's byte-range locks and appends against the table that the real adapter passes too.
#include "FileCases.h"
#include "platform/fake/FakePlatform.h"

namespace {

const wchar_t kPath[] = L"C:\\Logs\\Legacy.log";

std::string Contents() { return fake::Get().files[kPath].bytes; }

class FileHostTest : public ::testing::TestWithParam<filecases::Case> {};

TEST_P(FileHostTest, AnswersAsWindowsDoes) {
    fake::Reset();
    filecases::Run(GetParam(), kPath, Contents);
    EXPECT_EQ(fake::Get().openFiles, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileHostTest, ::testing::ValuesIn(filecases::Cases()),
                         filecases::CaseName);

TEST(FileHostTest, AppendOnAFullDiskStopsPartWay) {
    fake::Reset();
    fake::Get().files[kPath].bytes = "x";
    fake::Get().diskFree = 4095;
    filecases::ExpectPartialWrite(kPath, 4095, Contents);
}

}  // namespace
