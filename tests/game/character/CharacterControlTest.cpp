#include "EngineFixture.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/Input.h"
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
#include "ui/UIModalPanelsManager.h"

using namespace engine;
using namespace game;
using Button = CharacterConstrollerButton;

namespace {

class Chest : public Usable {
    BRAZIER_COMPONENT(Chest)
public:
    std::vector<float> uses;
    void OnCharacterUse(float time) override { uses.push_back(time); }
};

// A knight standing on ground at the origin; the foot sensor's probe is fed by the test.
class ControlTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/knight");
        Templates::ClearCache();
        SettingsStore::Get().DeleteAll();
        Input::Reset();
        UIModalPanelsManager::visible = false;
        ground = GameObject::Create("Floor");
        GameObject* knightObject = GameObject::Create("Knight");
        knight = knightObject->AddComponent<Character>();
        foot = GameObject::Create("Foot", knightObject->transform())->AddComponent<GroundCheck>();
        foot->SetEnabled(false);  // the probe needs the physics world; the test stands in for it
        knight->groundCheck = foot;
        knight->characterBullet = "Knife";
        knight->jumpPlatform = "Platform";
        knight->outOfKnives = "Question";
        Character::RespawnCharacter({0, 0, 0}, 6, 0, 0, 0, 0, "", "");
        knight->stopMotionByTime = 0;
        Stand(true);
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }
    void Stand(bool onGround) { foot->ApplyProbe(onGround ? ground : nullptr, Time::fixedDeltaTime); }
    void Hold(Button b, bool down) { knight->characterControlls[static_cast<int>(b)] = down; }
    // One frame with the button held, then released.
    void Tap(Button b) {
        Hold(b, true);
        Frames(1);
        Hold(b, false);
    }

    GameObject* ground = nullptr;
    Character* knight = nullptr;
    GroundCheck* foot = nullptr;
};

TEST_F(ControlTest, TheKnightWalksAtFourAndAHalfByButtonOrKey) {
    Hold(Button::Right, true);
    Frames(40);
    EXPECT_NEAR(knight->velocity.x, 4.5f, 0.01f);
    EXPECT_EQ(knight->state(), AnimatorStates::Walk);
    EXPECT_FALSE(knight->isTurnedLeft());
    Hold(Button::Right, false);
    Frames(60);
    EXPECT_NEAR(knight->velocity.x, 0, 0.05f);
    EXPECT_EQ(knight->state(), AnimatorStates::Idle);

    Input::SetKey(Key::A, true);
    Frames(40);
    EXPECT_NEAR(knight->velocity.x, -4.5f, 0.01f);
    EXPECT_TRUE(knight->isTurnedLeft());
    // A panel covers the touch buttons, and so it blocks the keys too.
    UIModalPanelsManager::visible = true;
    Frames(60);
    EXPECT_NEAR(knight->velocity.x, 0, 0.05f);
    UIModalPanelsManager::visible = false;
    GameObject* controls = GameObject::Create("Controls");
    controls->AddComponent<UIControlls>()->controllsGroup = controls;
    controls->SetActive(false);
    Frames(60);
    EXPECT_NEAR(knight->velocity.x, 0, 0.05f) << "hidden controls, no keys";
}

TEST_F(ControlTest, JumpsFollowTheSpellLevel) {
    Character::RespawnCharacter({0, 0, 0}, 6, 0, 0, 0, 3, "", "");
    knight->stopMotionByTime = 0;
    Tap(Button::Jump);
    EXPECT_FLOAT_EQ(knight->velocity.y, 9.6f);
    EXPECT_EQ(knight->state(), AnimatorStates::Jump);
    Stand(false);
    Tap(Button::Jump);
    EXPECT_TRUE(knight->isDoubleJump) << "the cool-down holds the second jump back";
    Frames(20);
    knight->velocity.y = -2;
    Tap(Button::Jump);
    EXPECT_FLOAT_EQ(knight->velocity.y, 9.6f);
    EXPECT_FALSE(knight->isDoubleJump);
    Frames(20);
    Tap(Button::Jump);
    Frames(1);
    ASSERT_TRUE(knight->currentPlatform);
    EXPECT_EQ(knight->currentPlatform->transform()->position(), Vector3(0, -0.25f, 0));
    GameObject* first = knight->currentPlatform.get();
    Tap(Button::Jump);
    EXPECT_EQ(FindObjectsOfType<SmallPlatform>().size(), 1u) << "one summoned platform at a time";
    EXPECT_EQ(knight->currentPlatform.get(), first);
}

TEST_F(ControlTest, ATorchServesForAJumpInMidAirEvenWhenOut) {
    Character::RespawnCharacter({0, 0, 0}, 6, 0, 0, 0, 1, "", "");
    knight->stopMotionByTime = 0;
    GameObject* torchObject = GameObject::Create("Torch");
    torchObject->transform()->SetPosition({0.2f, 0.3f, 0});
    auto* torch = torchObject->AddComponent<Torch>();
    Stand(false);
    knight->velocity.y = -1;
    Tap(Button::Jump);
    EXPECT_FLOAT_EQ(knight->velocity.y, 9.6f);
    EXPECT_TRUE(torch->isShutdown) << "put out";
    Frames(20);
    knight->velocity.y = -1;
    Tap(Button::Jump);
    EXPECT_FLOAT_EQ(knight->velocity.y, 9.6f);
    torchObject->transform()->SetPosition({5, 0, 0});
    Frames(20);
    knight->velocity.y = -1;
    Tap(Button::Jump);
    EXPECT_FLOAT_EQ(knight->velocity.y, -1) << "no torch, no double jump at level 1";
}

TEST_F(ControlTest, ThrowsUseKnivesThatReload) {
    Character::RespawnCharacter({0, 0, 0}, 6, 0, 1, 0, 0, "", "");
    knight->stopMotionByTime = 0;
    Hold(Button::Attack, true);
    Frames(1);
    EXPECT_EQ(knight->state(), AnimatorStates::Attack);
    Frames(8);
    EXPECT_EQ(knight->curKnives(), 1);
    auto knives = FindObjectsOfType<CharacterKnife>();
    ASSERT_EQ(knives.size(), 1u);
    EXPECT_EQ(knives[0]->velocity, Vector2(8, 0));
    EXPECT_EQ(knives[0]->transform()->position(), Vector3(0.3f, 0.4f, 0));
    Frames(20);  // the first throw ends after 0.22 s, the second follows at once
    EXPECT_EQ(knight->curKnives(), 0);
    EXPECT_EQ(FindObjectsOfType<CharacterKnife>().size(), 2u);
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

TEST_F(ControlTest, AStunIsShakenOffByAlternatingPresses) {
    knight->SetStunTime(5);
    Hold(Button::Right, true);
    Frames(3);
    EXPECT_FLOAT_EQ(knight->stunTime, 5) << "the first press must be left";
    Hold(Button::Right, false);
    Button order[] = {Button::Left, Button::Right, Button::Left, Button::Right};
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
    EXPECT_NEAR(chest->uses[2], 3.0f / 60, 1e-4);
    EXPECT_EQ(knight->state(), AnimatorStates::Use);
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
    for (auto& orb : knight->orbs) {
        Vector3 offset = orb->transform()->position() - Vector3(0, 0.5f, 0);
        EXPECT_NEAR(offset.magnitude(), 1.2f, 1e-4);
    }
    float angle = Vector2::SignedAngle(Vector2(knight->orbs[0]->transform()->position() - Vector3(0, 0.5f, 0)),
                                       Vector2(knight->orbs[1]->transform()->position() - Vector3(0, 0.5f, 0)));
    EXPECT_NEAR(angle, 120, 0.01f);

    knight->isMotionStopped = true;
    Hold(Button::Right, true);
    Frames(10);
    EXPECT_FLOAT_EQ(knight->velocity.x, 0);
}

TEST_F(ControlTest, RidingACarrierCountsAsGrounded) {
    Stand(false);
    EXPECT_FALSE(knight->isGrounded());
    GameObject* lift = GameObject::Create("Lift");
    knight->transform()->SetParent(lift->transform());
    knight->velocity.y = 0.3f;
    EXPECT_TRUE(knight->isGrounded());
    knight->velocity.y = 0.4f;
    EXPECT_FALSE(knight->isGrounded());
    knight->transform()->SetParent(nullptr);
    Stand(true);
    knight->velocity.y = 0.3f;
    EXPECT_FALSE(knight->isGrounded()) << "the foot sensor needs less vertical speed";
    EXPECT_FLOAT_EQ(foot->groundTimer(), 0.3f);
    Stand(false);
    EXPECT_FLOAT_EQ(foot->groundTimer(), 0.28f);
}

}  // namespace
