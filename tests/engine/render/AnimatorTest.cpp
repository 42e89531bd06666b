/*
 * Checks that the Animator picks the right sprite for the time that has passed and moves between
 * states as the clip file says. The fixture writes a small clip file, puts a SpriteRenderer and an
 * Animator on one object, and the tests advance time by frames or by a direct call to Advance.
 * Results are read from the current state, the normalized time and the name of the shown sprite.
 * Loaded clip sets are shared static state, so they are cleared around each test and whenever a
 * file must be read afresh.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"

namespace {
using engine::Animator;
using engine::SpriteRenderer;

// 1/16 s frames against 8 fps clips: every clip frame lasts exactly two engine frames.
constexpr float kDt = 1.0f / 16;

class AnimatorTest : public testutil::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A set kept from an earlier test under the same name would otherwise be used in place of
        // the file written below.
        engine::AnimationSets::Clear();
        // At 8 fps a two-frame clip lasts 0.25 s, or four engine frames, and a one-frame clip half
        // of that. An empty next means that the clip has no state to go on to.
        testutil::WriteText(dir + "/anim/test.json", R"({"atlas": "test", "clips": {
            "Spin": {"frames": ["red", "green"], "fps": 8, "loop": true, "next": ""},
            "Hit": {"frames": ["blue", "green"], "fps": 8, "loop": false, "next": "Spin"},
            "Die": {"frames": ["red", "blue"], "fps": 8, "loop": false, "next": ""},
            "Flash": {"frames": ["blue"], "fps": 8, "loop": false, "next": "Hit"},
            "Odd": {"frames": ["fx/other"], "fps": 8, "loop": false, "next": "Nowhere"}}})");
        auto* go = engine::GameObject::Create("Body");
        sr = go->AddComponent<SpriteRenderer>();
        anim = go->AddComponent<Animator>();
        // The controller is named after AddComponent has already enabled the component, which is
        // why OnEnable is called again.
        anim->controller = "test";
        anim->OnEnable();  // components added by code are enabled at once; make sure the first state is set
    }
    void TearDown() override {
        engine::AnimationSets::Clear();
        RenderTest::TearDown();
    }
    void Step(int frames) { Frames(frames, kDt); }
    const std::string& Shown() const { return sr->sprite.name(); }

    SpriteRenderer* sr = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateAndLoops) {
    EXPECT_EQ(anim->currentState(), "Spin");
    EXPECT_EQ(Shown(), "test/red");
    Step(2);
    EXPECT_EQ(Shown(), "test/green");
    Step(2);
    EXPECT_EQ(Shown(), "test/red");
    // Four frames of 1/16 s make 0.25 s, one full length of the clip. The value goes on counting
    // through the loops instead of returning to 0, so one more frame gives 1.25.
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);
    Step(1);
    anim->Play("Spin");  // the current state goes on where it is
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.25f);
    // Giving a start time restarts the state even though it is already playing.
    anim->Play("Spin", 0);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, AClipThatEndsGoesOnToItsNextStateInStep) {
    anim->Play("Hit");
    EXPECT_EQ(anim->currentState(), "Hit");
    EXPECT_EQ(Shown(), "test/blue");
    Step(2);
    EXPECT_EQ(Shown(), "test/green");
    Step(2);  // Hit is 0.25 s long: now Spin starts at its first frame
    EXPECT_EQ(anim->currentState(), "Spin");
    EXPECT_EQ(Shown(), "test/red");
    Step(2);
    EXPECT_EQ(Shown(), "test/green");
    // A chain passes through a short state inside one step, keeping the time left over.
    anim->Play("Flash");
    // Of the 0.3125 s, Flash uses 0.125 and passes 0.1875 on to Hit. That is 0.75 of Hit's 0.25 s,
    // past its frame change at 0.125, so green is shown.
    anim->Advance(0.125f + 0.125f + 0.0625f);
    EXPECT_EQ(anim->currentState(), "Hit");
    EXPECT_EQ(Shown(), "test/green");
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.75f);
}

TEST_F(AnimatorTest, AClipWithoutNextHoldsItsLastFrameAndSpeedScalesTime) {
    anim->speed = 2;
    anim->Play("Die");
    // At double speed one frame counts as 0.125 s, enough to reach the second image. The four that
    // follow run well past the end at 0.25 s.
    Step(1);
    EXPECT_EQ(Shown(), "test/blue");
    Step(4);
    EXPECT_EQ(anim->currentState(), "Die");
    EXPECT_TRUE(anim->finished());
    EXPECT_EQ(Shown(), "test/blue");
}

TEST_F(AnimatorTest, UnknownStatesFilesAndNextStatesAreLoggedWithTheFile) {
    testutil::LogCapture log;
    EXPECT_TRUE(anim->HasState("Hit"));
    EXPECT_FALSE(anim->HasState("Jump"));
    anim->Play("Jump");
    // Asked twice on purpose: the message must appear once, so a state requested on each frame
    // does not flood the log.
    anim->Play("Jump");
    EXPECT_EQ(log.Count("[Animator] anim/test.json has no state 'Jump' (object 'Body')"), 1);
    EXPECT_EQ(anim->currentState(), "Spin");  // nothing changes

    // Makes the clip file be read again while the log is being captured.
    engine::AnimationSets::Clear();
    anim->controller = "test";
    anim->Play("Odd");  // its next state does not exist: it holds
    EXPECT_TRUE(log.Contains("anim/test.json: state 'Odd' goes on to the unknown state 'Nowhere'"));
    // Odd lasts 0.125 s, so four frames run past its end and would expose an attempt to go on.
    Step(4);
    EXPECT_EQ(anim->currentState(), "Odd");
    EXPECT_TRUE(anim->finished());

    auto* go = engine::GameObject::Create("Ghost");
    auto* ghostSprite = go->AddComponent<SpriteRenderer>();
    auto* ghost = go->AddComponent<Animator>();
    ghost->controller = "ghost";
    ghost->Play("Idle");
    EXPECT_TRUE(log.Contains("[Animator] cannot read anim/ghost.json"));
    EXPECT_TRUE(log.Contains("cannot play 'Idle': anim/ghost.json is missing or broken (object 'Ghost')"));
    // A missing clip file still leaves something visible: the renderer gets the placeholder
    // sprite. The null check comes first because the next line reads through the pointer.
    ASSERT_NE(ghostSprite->GetSprite(), nullptr);
    EXPECT_TRUE(ghostSprite->GetSprite()->placeholder);
}

TEST_F(AnimatorTest, TheKnightHasTheStatesTheGameAsksFor) {
    // Goes back to the asset root from before the fixture, so the knight's own clip file is read
    // and not the test files.
    engine::Assets::SetRoot(previousRoot);
    engine::AnimationSets::Clear();
    testutil::LogCapture log;
    anim->controller = "knight";
    for (const char* s : {"Idle", "Walk", "Jump", "Falling", "Attack", "Spell01", "Spell02", "Use", "Damaged", "Stunned", "Death"})
        EXPECT_TRUE(anim->HasState(s)) << s;
    anim->Play("Attack");
    // Four frames at 18 fps take about 0.222 s, so roughly 0.028 s is left over for Idle, which is
    // still on its first image.
    anim->Advance(0.25f);  // four frames at 18 fps, then Idle
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_EQ(Shown(), "knight/idle_0");
    EXPECT_TRUE(log.errors.empty());
}

}  // namespace
