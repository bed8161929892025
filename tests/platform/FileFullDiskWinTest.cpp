// An append that does not fit on the disk, through the real adapter, as the fake's table case
// has it: the disk is the small tmpfs of the full-disk fixture, whose blocks are 4096 bytes.
#include "FileCases.h"
#include "tests/win32support/SmallDiskTest.h"
#include "tests/win32support/WinTestSupport.h"

namespace {

using FileFullDiskWinTest = wintest::SmallDiskTest;

TEST_F(FileFullDiskWinTest, AppendOnAFullDiskStopsPartWay) {
    const std::wstring& disk = Disk();
    const std::wstring path = disk + L"\\partial.log";
    const std::wstring filler = disk + L"\\filler.bin";
    struct Cleanup {
        std::wstring path, filler;
        ~Cleanup() {
            DeleteFileW(filler.c_str());
            DeleteFileW(path.c_str());
        }
    } cleanup{path, filler};
    wintest::WriteFileBytes(path, "x");
    wintest::FillDisk(filler);
    // Room for the rest of the file's one block.
    filecases::ExpectPartialWrite(path, 4095, [&] { return wintest::ReadFileBytes(path); });
}

}  // namespace
