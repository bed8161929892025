// The main of the Windows test executables.
#include <gtest/gtest.h>

#include "WinTestSupport.h"

int main(int argc, char** argv) {
    wintest::UseBinaryStandardOutput();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
