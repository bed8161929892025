#pragma once

// A fresh fake platform for each run, and none of the stand-in library's variables set.
#include <gtest/gtest.h>

#include <string>

#include "Quellmark/StandInJournal.h"
#include "platform/fake/FakePlatform.h"
#include "tests/support/LicenceManager.h"

class RunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake::Reset();
        Quellmark::LicenseManagement::StandIn::ResetEnvironment();
    }
    void TearDown() override { Quellmark::LicenseManagement::StandIn::ResetEnvironment(); }

    static void SetRoot(const std::wstring& root) {
        fake::Get().registry[testsupport::kLicenceManagerKey][L"Root"] = fake::StringValue(root);
    }
};
