// The process-wide settings store on a fresh file for each test, left empty and in memory afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "engine/SettingsStore.h"

namespace testutil {

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Store().Open(path)); }
    void TearDown() override {
        Store().Close();
        Store().DeleteAll();
    }
    static engine::SettingsStore& Store() { return engine::SettingsStore::Get(); }
    // Drops the memory and reads the file again, as the next start of the game would.
    void Reopen() {
        Store().Close();
        Store().DeleteAll();
        ASSERT_TRUE(Store().Open(path));
    }

    TempDir dir;
    std::string path = dir.File("profile.db");
};

}  // namespace testutil
