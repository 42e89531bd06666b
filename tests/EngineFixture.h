// A clean engine for every test, driven frame by frame at 60 frames per second.
#pragma once

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace testutil {

// Resets the shared engine before and after each test, so objects left by one don't reach the
// next. A derived fixture that overrides SetUp or TearDown must call these too.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Get().Reset(); }
    void TearDown() override { engine::Engine::Get().Reset(); }
    // Frames(60) with the default step advances about one second.
    static void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(dt);
    }
};

// Collects log lines while alive (also those of worker threads).
class LogCapture {
public:
    explicit LogCapture(bool quiet = true) {
        id_ = engine::Log::AddSink([this](engine::Log::Level l, std::string_view t) {
            std::lock_guard lock(mutex_);
            lines.emplace_back(t);
            if (l == engine::Log::Level::Error) errors.emplace_back(t);
        });
        if (quiet) engine::Log::SetStderr(false);
        quiet_ = quiet;
    }
    ~LogCapture() {
        // The sink captures this, so it is removed before the mutex and the lists are destroyed.
        engine::Log::RemoveSink(id_);
        if (quiet_) engine::Log::SetStderr(true);
    }
    bool Contains(std::string_view needle) const {
        std::lock_guard lock(mutex_);
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line holding the needle twice adds one.
    int Count(std::string_view needle) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (auto& l : lines)
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }
    // Error lines appear in both lists. Reading them directly takes no lock, so no other thread
    // may be logging then.
    std::vector<std::string> lines, errors;

private:
    mutable std::mutex mutex_;
    int id_;
    bool quiet_;
};

}  // namespace testutil
