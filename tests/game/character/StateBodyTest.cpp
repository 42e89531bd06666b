// StateBody over the real knight clips (assets/anim/knight.json).
#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/StateBody.h"

using namespace engine;
using namespace game;

namespace {

// Gives the abstract part of the body a fixed walking speed. The value differs from 1, so the
// tests can tell the walk's playback speed from the normal one.
class Body : public StateBody {
    BRAZIER_COMPONENT(Body)
public:
    float walkSpeed = 1.8f;
    float GetWalkSpeed() override { return walkSpeed; }
};

class StateBodyTest : public testutil::EngineTest {
protected:
    // The model hangs under the body and carries the Animator. Its controller and currentModel are
    // set before Awake is called by hand, since Awake looks for the animator there. The animation
    // sets are cleared so that they are read from the real assets.
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        AnimationSets::Clear();
        GameObject* g = GameObject::Create("Body");
        model = GameObject::Create("Model", g->transform());
        model->AddComponent<SpriteRenderer>();
        anim = model->AddComponent<Animator>();
        anim->controller = "knight";
        body = g->AddComponent<Body>();
        body->currentModel = model;
        body->Awake();  // finds the machine on the model
    }
    void TearDown() override {
        EngineTest::TearDown();
        Assets::SetRoot("");
        AnimationSets::Clear();
    }
    GameObject* model = nullptr;
    Animator* anim = nullptr;
    Body* body = nullptr;
};

// Walk comes first on purpose: it leaves the animator at 1.8, so the next case also shows that
// other states put the speed back to 1. Speak has no clip of its own and shows Idle.
TEST_F(StateBodyTest, StatesPlayTheirClipsByNameWithTheWalkAtWalkingSpeed) {
    ASSERT_EQ(body->anim.get(), anim);
    struct Case {
        AnimatorStates state;
        const char* clip;
        float speed;
    } cases[] = {{AnimatorStates::Walk, "Walk", 1.8f},       {AnimatorStates::Jump, "Jump", 1},
                 {AnimatorStates::Falling, "Falling", 1},   {AnimatorStates::Spell01, "Spell01", 1},
                 {AnimatorStates::Spell02, "Spell02", 1},   {AnimatorStates::Damaged, "Damaged", 1},
                 {AnimatorStates::Speak, "Idle", 1},        {AnimatorStates::Use, "Use", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        body->SetState(c.state);
        EXPECT_EQ(anim->currentState(), c.clip);
        EXPECT_FLOAT_EQ(anim->speed, c.speed);
        EXPECT_EQ(body->state(), c.state) << "the state is stored even when the clip falls back to Idle";
    }
}

// The 0.2 s advance moves the walk off frame 0, without which a restart could not be seen. Idle in
// between makes the second Walk a real change of state, and so it starts at frame 0.
TEST_F(StateBodyTest, TheCurrentClipGoesOnAndTheOverrideWins) {
    body->SetState(AnimatorStates::Walk);
    anim->Advance(0.2f);
    int frame = anim->currentFrame();
    ASSERT_GT(frame, 0);
    body->SetState(AnimatorStates::Walk);
    EXPECT_EQ(anim->currentFrame(), frame) << "asked again: not restarted";
    body->SetState(AnimatorStates::Idle);
    body->SetState(AnimatorStates::Walk);
    EXPECT_EQ(anim->currentFrame(), 0) << "a new state plays from its start";

    // While the override holds, SetState changes neither the clip nor the stored state.
    // FreeAnimation lifts it, and the next SetState works again.
    body->OverrideState(AnimatorStates::Stunned);
    body->SetState(AnimatorStates::Walk);
    EXPECT_EQ(anim->currentState(), "Stunned");
    EXPECT_EQ(body->state(), AnimatorStates::Stunned);
    body->FreeAnimation();
    body->SetState(AnimatorStates::Walk);
    EXPECT_EQ(anim->currentState(), "Walk");
}

// A request made while the model is inactive or the animator reference is null is dropped whole:
// the stored state stays Jump and so matches the clip. The fixture's own anim pointer still
// reaches the animator after the body's is cleared.
TEST_F(StateBodyTest, AHiddenOrMissingBodyKeepsItsState) {
    body->SetState(AnimatorStates::Jump);
    model->SetActive(false);
    body->SetState(AnimatorStates::Walk);
    EXPECT_EQ(body->state(), AnimatorStates::Jump);
    model->SetActive(true);
    body->anim = nullptr;
    body->SetState(AnimatorStates::Walk);
    EXPECT_EQ(body->state(), AnimatorStates::Jump);
    EXPECT_EQ(anim->currentState(), "Jump");
}

}  // namespace
