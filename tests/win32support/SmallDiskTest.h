#pragma once

// The full-disk tests' fixture: the small file system that the ctest fixture small_disk mounts
// (QM_SMALL_DISK names it), or the test is skipped where it is not mounted.
#include <gtest/gtest.h>

#include <string>

#include "WinTestSupport.h"

namespace wintest {

class SmallDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_disk = SmallDisk();
        if (m_disk.empty() || !FileExists(m_disk + L"\\.small-disk")) {
            GTEST_SKIP() << "no small file system mounted at QM_SMALL_DISK (\"" << ToUtf8(m_disk)
                         << "\"): mounting a tmpfs needs root";
        }
    }
    const std::wstring& Disk() const { return m_disk; }

private:
    std::wstring m_disk;
};

}  // namespace wintest
