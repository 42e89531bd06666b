// A script's timed wait counts real frame time: it ends while a panel holds the game and game time stands still.
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "app/ScriptPlayer.h"
#include "engine/Input.h"
#include "engine/Time.h"

namespace {

class ScriptWait : public testutil::EngineTest {
protected:
    void TearDown() override {
        engine::Time::timeScale = 1;
        engine::Input::Reset();
        EngineTest::TearDown();
    }
};

TEST_F(ScriptWait, ATimedWaitEndsWhileTheGameStandsPaused) {
    app::ScriptPlayer script;
    std::string error;
    ASSERT_TRUE(script.Load("wait 1s\npress D\n", error)) << error;
    auto& e = engine::Engine::Get();
    e.AddSubsystem(&script);
    engine::Time::timeScale = 0;  // as a hint card or the boon chooser holds the game
    const float gameTime = engine::Time::time;
    int frames = 0;
    for (; frames < 600 && !script.Finished(); ++frames) e.Frame(1.0f / 60.0f);
    e.RemoveSubsystem(&script);
    EXPECT_TRUE(script.Finished()) << "the wait never ended";
    EXPECT_NEAR(frames, 60, 2) << "one second of frames";
    EXPECT_FLOAT_EQ(engine::Time::time, gameTime) << "game time stood still all along";
    EXPECT_FALSE(script.failed);
}

}  // namespace
