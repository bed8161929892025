#pragma once

// A fresh fake platform for each run, and none of the stand-in library's variables set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FakePlatform.h"
#include "LicenceManager.h"

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        unsetenv("QM_LICENSING_FAIL");
        unsetenv("QM_LICENSING_JOURNAL");
        unsetenv("QM_LICENSING_NO_CLIENT");
        unsetenv("QM_LICENSING_FAIL_NAMES_ARGUMENTS");
    }
    void TearDown() override {
        unsetenv("QM_LICENSING_FAIL");
        unsetenv("QM_LICENSING_NO_CLIENT");
        unsetenv("QM_LICENSING_FAIL_NAMES_ARGUMENTS");
    }

    static void SetRoot(const std::wstring& root) {
        fake::Get().registry[testsupport::kLicenceManagerKey][L"Root"] = fake::StringValue(root);
    }
};
