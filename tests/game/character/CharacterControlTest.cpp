/*
 * Plays the knight in a small physics scene and checks what his controls do: walking, jumping,
 * throwing, shaking off a stun, using things and riding a carrier. A test sets button flags or
 * keys, steps frames, and reads back speed, position and animator state. The fixture builds the
 * floor and the knight, then respawns him with the spell levels a test asks for. Two clocks matter
 * for the figures: frames come at 60 a second and physics steps at 50, so a few frames may bring
 * one step fewer than expected.
 */
#include "EngineFixture.h"
#include "engine/physics/Physics2D.h"
#include "KnightRig.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/character/Character.h"
#include "game/character/CharacterKnife.h"
#include "game/character/GroundCheck.h"
#include "game/character/OrbElementHolder.h"
#include "game/world/SmallPlatform.h"
#include "game/world/Torch.h"
#include "game/world/Usable.h"
#include "ui/UIControlls.h"
#include "ModalPanelsFixture.h"
#include "ui/UIModalPanelsManager.h"

using namespace engine;
using namespace game;
using Button = CharacterConstrollerButton;

namespace {

// Records the time handed over at each use, so a test can read both how often it was used and how
// the clock ran.
class Chest : public Usable {
    BRAZIER_COMPONENT(Chest)
public:
    std::vector<float> uses;
    void OnCharacterUse(float time) override { uses.push_back(time); }
};

// A knight standing on a real floor at the origin, in the physics world.
class ControlTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/knight");
        // The physics settings are the game's own while the templates come from the test fixtures,
        // so the speeds and heights below depend on the game's physics file.
        Physics2D::LoadSettings(BRAZIER_SOURCE_DIR "/assets/physics.json");
        Templates::ClearCache();
        SettingsStore::Get().DeleteAll();
        Input::Reset();
        // One unit high and centred at -0.5, the floor has its top at y = 0, the height at which
        // the knight rests.
        ground = testutil::MakeSolid({0, -0.5f}, {60, 1});
        knight = testutil::MakePhysicsKnight({0, 0}, &foot);
        // These are template names: the thrown knife, the platform summoned by a jump, and the
        // mark shown for a throw without knives.
        knight->characterBullet = "Knife";
        knight->jumpPlatform = "Platform";
        knight->outOfKnives = "Question";
        Respawn(0, 0);
        Frames(5);  // settles on the floor
    }
    void TearDown() override {
        // A test may end with a key still down, as the walking test does with A, and the input
        // state is global.
        Input::Reset();
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }
    void Respawn(int knives, int jumps, Vector3 at = {0, 0, 0}) {
        // After the position come 6 hearts, no gold, the knives level, shields level 0 and the
        // jumps level, then no orbs and no effects.
        Character::RespawnCharacter(at, 6, 0, knives, 0, jumps, "", "");
        // Ends the timed stop, so that buttons act from the next frame.
        knight->stopMotionByTime = 0;
    }
    void Hold(Button b, bool down) { knight->characterControlls[static_cast<int>(b)] = down; }
    // One frame with the button held, then released.
    void Tap(Button b) {
        Hold(b, true);
        Frames(1);
        Hold(b, false);
    }
    // Frames until the knight falls (or `limit` frames pass).
    void UntilFalling(int limit = 120) {
        // The speed is checked before each step, so a knight who is already falling costs no
        // frame. On return he is just past the top of his jump, which is how the tests read its
        // height.
        for (int i = 0; i < limit && knight->velocity().y >= 0; ++i) Frames(1);
    }
    Vector3 At() const { return knight->transform()->position(); }

    GameObject* ground = nullptr;
    Character* knight = nullptr;
    GroundCheck* foot = nullptr;
};

TEST_F(ControlTest, TheFootSensorFindsTheFloorButNotTheKnight) {
    EXPECT_TRUE(foot->isGrounded());
    EXPECT_EQ(foot->lastCollider.get(), ground);
    EXPECT_EQ(foot->colliderName, "Floor");
    EXPECT_TRUE(knight->isGrounded());
    EXPECT_NEAR(At().y, 0, 0.02f) << "resting on the floor";
    knight->transform()->SetPosition({0, 6, 0});
    Frames(1);
    EXPECT_FALSE(foot->isGrounded()) << "only the knight's own box is near the sensor";
    EXPECT_FALSE(knight->isGrounded());
    // The timer starts at 0.3 and loses 0.02 in each physics step, so it is still above 0.2 here,
    // although the foot no longer reports ground. The 20 frames below, a third of a second,
    // outlast it, and it stops at 0.
    EXPECT_GT(foot->groundTimer(), 0.2f);
    Frames(20);
    EXPECT_FLOAT_EQ(foot->groundTimer(), 0);
    EXPECT_EQ(knight->state(), AnimatorStates::Falling);
    EXPECT_NEAR(knight->gravityScale(), 2, 1e-6);
}

TEST_F(ControlTest, TheKnightWalksAtFourAndAHalfByButtonOrKey) {
    Hold(Button::Right, true);
    Frames(40);
    EXPECT_NEAR(knight->velocity().x, 4.5f, 0.01f);
    EXPECT_EQ(knight->state(), AnimatorStates::Walk);
    EXPECT_FALSE(knight->isTurnedLeft());
    // The distance is measured only once full speed is reached, so the start of the walk does not
    // shorten it.
    float x = At().x;
    Frames(60);
    EXPECT_NEAR(At().x - x, 4.5f, 0.05f) << "a second of walking on the floor";
    EXPECT_NEAR(At().y, 0, 0.02f);
    Hold(Button::Right, false);
    Frames(60);
    EXPECT_NEAR(knight->velocity().x, 0, 0.05f);
    EXPECT_EQ(knight->state(), AnimatorStates::Idle);

    Input::SetKey(Key::A, true);
    Frames(40);
    EXPECT_NEAR(knight->velocity().x, -4.5f, 0.01f);
    EXPECT_TRUE(knight->isTurnedLeft());
    // A panel covers the touch buttons, and so it blocks the keys too.
    testutil::MakeModalPanels();
    // A is still held from above, so the stop shows the panel blocking the key and not a release.
    UIModalPanelsManager::ShowModal("Title", "Text", nullptr);
    Frames(60);
    EXPECT_NEAR(knight->velocity().x, 0, 0.05f);
    // The panel is answered before the controls are hidden, so the next stop comes from the hidden
    // controls alone.
    UIModalPanelsManager::manager->OnAnswerModalDialog(false);
    GameObject* controls = GameObject::Create("Controls");
    controls->AddComponent<UIControlls>()->controllsGroup = controls;
    controls->SetActive(false);
    Frames(60);
    EXPECT_NEAR(knight->velocity().x, 0, 0.05f) << "hidden controls, no keys";
}

TEST_F(ControlTest, AKnightWalkingAtFullSpeedIsDrawnFurtherEveryFrame) {
    Hold(Button::Right, true);
    Frames(40);
    // Physics steps at 50 Hz and frames come at 60: the stepped position stands still one frame in six.
    int stalls = 0;
    float stepped = At().x, drawn = Physics2D::InterpolatedPosition(knight->transform()).x;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        float s = At().x, d = Physics2D::InterpolatedPosition(knight->transform()).x;
        if (s == stepped) ++stalls;
        // A step of 4.5 / 60 = 0.075 is due in every frame, also in those without a physics step,
        // where the interpolation alone has to supply it.
        EXPECT_NEAR(d - drawn, 4.5f / 60, 0.004f) << "frame " << i;
        stepped = s;
        drawn = d;
    }
    // Sixty frames are one second with 50 physics steps, so ten frames have none and leave the
    // stepped position exactly as it was.
    EXPECT_EQ(stalls, 10);
}

TEST_F(ControlTest, JumpsFollowTheSpellLevel) {
    // Level 3 gives the double jump and the summoned platform.
    Respawn(0, 3);
    Tap(Button::Jump);
    EXPECT_FLOAT_EQ(knight->velocity().y, 9.6f);
    EXPECT_EQ(knight->state(), AnimatorStates::Jump);
    Tap(Button::Jump);
    // True means that the second jump is still to be had; it turns false below, when that jump is
    // made.
    EXPECT_TRUE(knight->isDoubleJump) << "the cool-down holds the second jump back";
    UntilFalling();
    float apex = At().y;
    // The rise is the speed squared over twice the gravity, which is 9.81 at scale 2: 92.16 /
    // 39.24 = 2.35.
    EXPECT_NEAR(apex, 9.6f * 9.6f / (2 * 9.81f * 2), 0.2f) << "a plain jump rises about 2.35";
    Tap(Button::Jump);
    EXPECT_FLOAT_EQ(knight->velocity().y, 9.6f);
    EXPECT_FALSE(knight->isDoubleJump);
    UntilFalling();
    EXPECT_GT(At().y, apex + 2) << "the double jump climbs again from the apex";
    Tap(Button::Jump);
    Frames(1);
    ASSERT_TRUE(knight->currentPlatform);
    GameObject* first = knight->currentPlatform.get();
    EXPECT_NEAR(first->transform()->position().y, At().y - 0.25f, 0.2f);
    Frames(30);
    EXPECT_TRUE(knight->isGrounded()) << "standing on the summoned platform";
    EXPECT_NEAR(At().y, first->transform()->position().y, 0.05f);
    Tap(Button::Jump);
    EXPECT_EQ(FindObjectsOfType<SmallPlatform>().size(), 1u) << "one summoned platform at a time";
    EXPECT_EQ(knight->currentPlatform.get(), first);
}

TEST_F(ControlTest, ATorchServesForAJumpInMidAirEvenWhenOut) {
    Respawn(0, 1);
    GameObject* torchObject = GameObject::Create("Torch");
    auto* torch = torchObject->AddComponent<Torch>();
    torchObject->transform()->SetPosition({30, 0, 0});
    knight->transform()->SetPosition({0, 8, 0});
    // The knight is dropped from a height, so he is in mid-air when the button comes, while the
    // torch waits out of reach.
    Frames(10);
    // The knight keeps falling, so the torch has to be brought to him again right before each tap.
    auto besideTheKnight = [&] { torchObject->transform()->SetPosition(At() + Vector3(0.2f, 0.3f, 0)); };
    besideTheKnight();
    Tap(Button::Jump);
    EXPECT_FLOAT_EQ(knight->velocity().y, 9.6f);
    EXPECT_TRUE(torch->isShutdown) << "put out";
    UntilFalling();
    besideTheKnight();
    Tap(Button::Jump);
    EXPECT_FLOAT_EQ(knight->velocity().y, 9.6f);
    torchObject->transform()->SetPosition({30, 0, 0});
    UntilFalling();
    Tap(Button::Jump);
    EXPECT_LT(knight->velocity().y, 0) << "no torch, no double jump at level 1";
}

TEST_F(ControlTest, TheTorchSearchTakesTheFirstTorchCloserThanTheDistance) {
    auto torchAt = [](Vector3 at) {
        GameObject* g = GameObject::Create("Torch");
        g->transform()->SetPosition(at);
        return g->AddComponent<Torch>();
    };
    // Measured from 0.25 below the torch: (3, 4) is exactly 5 from the origin.
    Torch* edge = torchAt({3, 4.25f, 0});
    EXPECT_EQ(Torch::GetTourchNear({0, 0, 0}, 5), nullptr) << "at the distance is not closer than it";
    EXPECT_EQ(Torch::GetTourchNear({0, 0, 0}, 5.01f), edge);
    // Its measuring point is (0, 1), only 1 away. With a reach of 5.01 both torches qualify and
    // the older one is returned; with a reach of 2 only this one is left.
    Torch* near = torchAt({0, 1.25f, 0});
    EXPECT_EQ(Torch::GetTourchNear({0, 0, 0}, 5.01f), edge) << "the first in slot order, not the nearest";
    EXPECT_EQ(Torch::GetTourchNear({0, 0, 0}, 2), near);
}

TEST_F(ControlTest, ThrowsUseKnivesThatReload) {
    Respawn(1, 0);
    Hold(Button::Attack, true);
    Frames(1);
    EXPECT_EQ(knight->state(), AnimatorStates::Attack);
    // The knife leaves during the throw and not on the press: the first frame only sets the
    // animation, and by frame 9 the count has gone from 2 to 1.
    Frames(8);
    EXPECT_EQ(knight->curKnives(), 1);
    auto knives = FindObjectsOfType<CharacterKnife>();
    ASSERT_EQ(knives.size(), 1u);
    EXPECT_EQ(knives[0]->velocity(), Vector2(8, 0));
    EXPECT_NEAR(knives[0]->transform()->position().y, 0.4f, 0.02f);
    Frames(20);  // the first throw ends after 0.22 s, the second follows at once
    // The knife starts about 0.3 in front of the knight, and 20 frames at 8 units a second add
    // 2.67.
    EXPECT_NEAR(knives[0]->transform()->position().x, 0.3f + 8 * 20 / 60.0f, 0.2f) << "flying at 8";
    EXPECT_EQ(knight->curKnives(), 0);
    EXPECT_EQ(FindObjectsOfType<CharacterKnife>().size(), 2u);
    // The button is still held with no knife left, so the next throw gives the miss sound and the
    // question mark.
    Frames(15);
    EXPECT_EQ(SoundObject::lastSingletonName, "CharacterMiss");
    EXPECT_NE(GameObject::Find("Question"), nullptr);
    Hold(Button::Attack, false);
    // 3.2 s per knife at knives level 1, counted from the first throw (frame 9).
    Frames(146);  // frame 190
    EXPECT_EQ(knight->curKnives(), 0);
    Frames(25);  // frame 215
    EXPECT_EQ(knight->curKnives(), 1);
    Frames(165);  // frame 380
    EXPECT_EQ(knight->curKnives(), 1);
    Frames(40);
    EXPECT_EQ(knight->curKnives(), 2);
}

TEST_F(ControlTest, TheShadowKnifeSometimesThrowsASecondSilentKnife) {
    Respawn(1, 0);
    knight->AddStatusEffect(StatusEffect::ShadowKnife, false);
    // The chance is drawn from integers, so a fixed draw makes the second knife certain.
    Random::SetOverrides({[](int, int) { return 24; }, nullptr});  // the last draw that fires it
    const int knivesBefore = knight->curKnives();
    Hold(Button::Attack, true);
    Frames(1);
    Hold(Button::Attack, false);
    int throwSounds = 0;
    for (int i = 0; i < 30; ++i) {
        // A sound counts only if the counter moved in this frame; the last name alone would stay
        // the same and be counted again in later frames.
        const int before = SoundObject::singletonCount;
        Frames(1);
        if (SoundObject::singletonCount != before && SoundObject::lastSingletonName == "KnifeThrow") ++throwSounds;
    }
    Random::ClearOverrides();
    auto knives = FindObjectsOfType<CharacterKnife>();
    ASSERT_EQ(knives.size(), 2u) << "one knife used, two thrown";
    EXPECT_EQ(knight->curKnives(), knivesBefore - 1);
    for (auto* k : knives) EXPECT_EQ(k->velocity(), Vector2(8, 0));
    EXPECT_EQ(throwSounds, 1) << "the shadow's knife makes no sound";
}

TEST_F(ControlTest, AStunIsShakenOffByAlternatingPresses) {
    knight->SetStunTime(5);
    Hold(Button::Right, true);
    Frames(3);
    EXPECT_FLOAT_EQ(knight->stunTime, 5) << "the first press must be left";
    EXPECT_NEAR(At().x, 0, 1e-3) << "a stunned knight stands";
    Hold(Button::Right, false);
    Button order[] = {Button::Left, Button::Right, Button::Left, Button::Right};
    // Each press on the other side takes 1 from the stun, so these four bring it from 5 to 1, and
    // the left press below ends it.
    for (Button b : order) {
        Hold(b, true);
        Frames(3);  // held for several frames: one press counts once
        Hold(b, false);
    }
    EXPECT_FLOAT_EQ(knight->stunTime, 1);
    EXPECT_EQ(knight->state(), AnimatorStates::Stunned);
    Tap(Button::Left);
    Frames(1);
    EXPECT_FLOAT_EQ(knight->stunTime, 0);
    EXPECT_NE(knight->state(), AnimatorStates::Stunned);
}

TEST_F(ControlTest, StandingStillBesideAUsableUsesIt) {
    GameObject* chestObject = GameObject::Create("Chest");
    chestObject->transform()->SetPosition({0.3f, 0, 0});
    auto* chest = chestObject->AddComponent<Chest>();
    Frames(3);
    ASSERT_EQ(chest->uses.size(), 3u);
    // The time is the total since the use began, one call a frame: 1/60, 2/60, 3/60.
    EXPECT_NEAR(chest->uses[2], 3.0f / 60, 1e-4);
    EXPECT_EQ(knight->state(), AnimatorStates::Use);
    // A single frame without a usable ends the use, so the next call starts again at 1/60 and does
    // not go on to 4/60.
    chest->isShutdown = true;
    Frames(1);
    EXPECT_EQ(chest->uses.size(), 3u) << "a shut-down usable counts as none";
    chest->isShutdown = false;
    Frames(1);
    EXPECT_NEAR(chest->uses.back(), 1.0f / 60, 1e-4) << "a new use restarts the clock";
}

TEST_F(ControlTest, OrbsCircleTheKnightAndFreezeStopsControl) {
    Frames(1);  // no orbs: nothing to place, nothing divided
    knight->AddOrb(OrbElement::Fire, false);
    knight->AddOrb(OrbElement::Water, false);
    knight->AddOrb(OrbElement::Earth, false);
    Frames(5);
    Vector3 centre = At() + Vector3(0, 0.5f, 0);
    for (auto& orb : knight->orbs) {
        Vector3 offset = orb->transform()->position() - centre;
        EXPECT_NEAR(offset.magnitude(), 1.2f, 1e-3);
    }
    float angle = Vector2::SignedAngle(Vector2(knight->orbs[0]->transform()->position() - centre),
                                       Vector2(knight->orbs[1]->transform()->position() - centre));
    // Three orbs share the circle evenly: 360 / 3 = 120. The sign matters too, since it fixes the
    // order of the orbs.
    EXPECT_NEAR(angle, 120, 0.05f);

    knight->isMotionStopped = true;
    Hold(Button::Right, true);
    Frames(10);
    EXPECT_NEAR(knight->velocity().x, 0, 1e-4);
    EXPECT_NEAR(At().x, 0, 1e-3);
}

TEST_F(ControlTest, RidingACarrierCountsAsGrounded) {
    knight->transform()->SetPosition({0, 6, 0});
    Frames(1);
    // From here on the speed is set by hand and no frame runs, so each check depends only on the
    // speed, the parent and the last probe.
    knight->SetVelocity({0, 0});
    EXPECT_FALSE(knight->isGrounded());
    GameObject* lift = GameObject::Create("Lift");
    // The lift is an empty object without a collider: being its child is what makes the knight a
    // rider. His vertical speed may be 0.3 but not 0.4.
    knight->transform()->SetParent(lift->transform());
    knight->SetVelocity({0, 0.3f});
    EXPECT_TRUE(knight->isGrounded());
    knight->SetVelocity({0, 0.4f});
    EXPECT_FALSE(knight->isGrounded());
    knight->transform()->SetParent(nullptr);
    // The probe is fed by hand, so the foot reports the floor although the knight hangs far above
    // it.
    foot->ApplyProbe(ground, Time::fixedDeltaTime);
    knight->SetVelocity({0, 0.3f});
    EXPECT_FALSE(knight->isGrounded()) << "the foot sensor needs less vertical speed";
    EXPECT_FLOAT_EQ(foot->groundTimer(), 0.3f);
    // An empty probe takes one physics step, 0.02 s, from the timer: 0.3 becomes 0.28.
    foot->ApplyProbe(nullptr, Time::fixedDeltaTime);
    EXPECT_FLOAT_EQ(foot->groundTimer(), 0.28f);
}

}  // namespace
