// Contacts through the real physics world: the knight walking into pickups, relays and doors, knives flying
// through orbs, effectors and handlers into a wall, and a crate on a plate.
#include "EngineFixture.h"
#include "KnightRig.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "game/character/CharacterKnife.h"
#include "game/character/CharacterKnifeHandler.h"
#include "game/character/Item.h"
#include "game/character/OrbElementEffector.h"
#include "game/character/OrbElementHolder.h"
#include "game/character/OrbItem.h"
#include "game/level/ExitDoor.h"
#include "game/world/PressurePlates.h"
#include "game/world/TriggerRelays.h"

using namespace engine;
using namespace game;
using Button = CharacterConstrollerButton;

namespace {

// Counts enters and exits separately, so a test can tell that a relay passed on both ends of one
// visit and neither of them twice.
class CountingInteractable : public Interactable {
    BRAZIER_COMPONENT(CountingInteractable)
public:
    int enters = 0, exits = 0;
    void OnCharacterTrigger() override { ++enters; }
    void OnCharacterExitTrigger() override { ++exits; }
};

class TriggerWiringTest : public testutil::EngineTest {
protected:
    // The floor is 1 high and centred at -0.5, so its top lies at y = 0, where the knight stands.
    // He throws the fixture template "Knife". stopMotionByTime is zeroed after the respawn so that
    // no stop holds him back when a test starts walking.
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/knight");
        Physics2D::LoadSettings(BRAZIER_SOURCE_DIR "/assets/physics.json");
        Templates::ClearCache();
        SettingsStore::Get().DeleteAll();
        floor = testutil::MakeSolid({0, -0.5f}, {80, 1});
        knight = testutil::MakePhysicsKnight({0, 0});
        knight->characterBullet = "Knife";
        Character::RespawnCharacter({0, 0, 0}, 6, 0, 0, 0, 0, "", "");
        knight->stopMotionByTime = 0;
    }
    void TearDown() override {
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }
    // A trigger box on a layer, with one component of type T.
    template <class T>
    T* Sensor(const char* name, Vector2 at, Vector2 size, const char* layer, bool isStatic = true) {
        GameObject* g = GameObject::Create(name);
        g->layer = Layers::NameToLayer(layer);
        g->transform()->SetPosition({at.x, at.y, 0});
        // Without a Rigidbody2D the box stays static; asking for a moving sensor gives it a
        // kinematic body, which gravity does not pull down.
        if (!isStatic) g->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        return g->AddComponent<T>();
    }
    // Holds one control for the given frames and then lets go. It works for any button: with
    // Attack and one frame it is a single press, which throws one knife.
    void Walk(Button b, int frames) {
        knight->characterControlls[static_cast<int>(b)] = true;
        Frames(frames);
        knight->characterControlls[static_cast<int>(b)] = false;
    }

    GameObject* floor = nullptr;
    Character* knight = nullptr;
};

// A null collider gives a null node instead of failing. The knight's box shows the other side of
// the ground check: solid, but not ground.
TEST_F(TriggerWiringTest, TheColliderNodeIsTheCollidersObjectAndGroundIsByTag) {
    EXPECT_EQ(ColliderNode(nullptr), nullptr);
    auto* box = knight->GetComponent<BoxCollider2D>();
    EXPECT_EQ(ColliderNode(box), knight->gameObject());
    EXPECT_TRUE(IsCharacterNode(ColliderNode(box)));
    EXPECT_TRUE(IsGroundCollider(floor->GetComponent<BoxCollider2D>()));
    EXPECT_FALSE(IsGroundCollider(box));
}

// The coin is worth 7, so a gift given twice would show as 14. The 90 frames carry the knight past
// both pickups, and one more frame lets a destroy requested in the last step take effect.
TEST_F(TriggerWiringTest, WalkingIntoPickupsTakesEachOnce) {
    auto* coin = Sensor<Coin>("Coin", {2, 0.5f}, {0.5f, 0.5f}, "Item");
    coin->count = 7;
    auto* orb = Sensor<OrbItem>("OrbPickup", {4, 0.5f}, {0.6f, 0.6f}, "Item");
    orb->orbElement = OrbElement::Water;
    // Two sensors on one pickup: two enters in the same step, one gift.
    auto* extra = coin->gameObject()->AddComponent<BoxCollider2D>();
    extra->SetIsTrigger(true);
    extra->SetSize({0.4f, 0.4f});
    Walk(Button::Right, 90);
    EXPECT_EQ(knight->gold(), 7);
    EXPECT_TRUE(knight->HasOrb(OrbElement::Water));
    Frames(1);
    EXPECT_EQ(GameObject::Find("OrbPickup"), nullptr);
    EXPECT_EQ(FindObjectsOfType<Coin>().size(), 0u);
}

// The sensors stand in the knife's path at x = 2, 4 and 6, and their order matters: the fire
// effector lights only because the orb before it has charged the knife.
TEST_F(TriggerWiringTest, AThrownKnifeTakesAnElementLightsAnEffectorAndEndsOnAHandler) {
    auto* holder = Sensor<OrbElementHolder>("FireOrb", {2, 0.4f}, {0.5f, 0.5f}, "OrbElement");
    holder->orbElement = OrbElement::Fire;
    // On the orb layer, which knives fly through, so that the effector sees the knife and the knife flies on.
    auto* effector = Sensor<OrbElementEffector>("Effector", {4, 0.4f}, {0.5f, 1}, "OrbElement");
    effector->orbElement = OrbElement::Fire;
    int lit = 0, pokes = 0;
    effector->triggerEvent.AddListener([&] { ++lit; });
    auto* handler = Sensor<CharacterKnifeHandler>("Handler", {6, 0.4f}, {0.5f, 1}, "Interactable");
    handler->knifeEvent.AddListener([&] { ++pokes; });

    Walk(Button::Attack, 1);
    // After 20 frames the knife has passed the orb but is still flying, so its element can be
    // read. The next 60 take it through the effector to the handler.
    Frames(20);
    auto knives = FindObjectsOfType<CharacterKnife>();
    ASSERT_EQ(knives.size(), 1u);
    EXPECT_EQ(knives[0]->orbElement, OrbElement::Fire) << "charged by the orb it flew through";
    Frames(60);
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(pokes, 1);
    EXPECT_EQ(SoundObject::lastSingletonName, "KnifeHit");
    EXPECT_EQ(FindObjectsOfType<CharacterKnife>().size(), 0u) << "the handler is a target";

    // A wall ends a knife too.
    testutil::MakeSolid({3, 2}, {1, 4}, "Wall");
    // Gives him a knife for the second throw. The wall's near face is at x = 2.5, ahead of the
    // handler at 6, so the knife ends there and pokes stays at 1.
    knight->SetCurKnives(1);
    Walk(Button::Attack, 1);
    Frames(10);
    EXPECT_EQ(FindObjectsOfType<CharacterKnife>().size(), 1u);
    Frames(30);
    EXPECT_EQ(FindObjectsOfType<CharacterKnife>().size(), 0u);
    EXPECT_EQ(pokes, 1);
}

// The relay covers x from 1.5 to 2.5. Sixty frames take the knight in and out again, giving one
// enter and one exit; thirty more bring him to the door, which moves him to its own centre at x =
// 6.
TEST_F(TriggerWiringTest, RelaysAndTheExitDoorSeeOnlyTheKnight) {
    auto* target = GameObject::Create("Target")->AddComponent<CountingInteractable>();
    auto* relay = Sensor<CharacterTrigger>("Relay", {2, 1}, {1, 2}, "Trigger");
    relay->parentInteractable = target;
    auto* door = Sensor<ExitDoor>("ExitDoor", {6, 1}, {1, 2}, "Trigger");

    Walk(Button::Right, 60);
    EXPECT_EQ(target->enters, 1);
    EXPECT_EQ(target->exits, 1) << "walked through";
    Walk(Button::Right, 30);
    EXPECT_TRUE(door->used());
    EXPECT_TRUE(knight->isVictory);
    EXPECT_NEAR(knight->transform()->position().x, 6, 0.1f) << "placed in the doorway";
}

// The ObjectTrigger on the same object receives the contacts and hands them to the plate through
// parentInteractable. The plate reaches from y = -0.05 to 0.25 and so overlaps the floor from the
// start, which must not count as a press.
TEST_F(TriggerWiringTest, ACrateHoldsAPlateButTheFloorAndTheKnightDoNot) {
    auto* plate = Sensor<CratePressurePlate>("Plate", {3, 0.1f}, {1, 0.3f}, "Interactable");
    auto* relay = plate->gameObject()->AddComponent<ObjectTrigger>();
    relay->parentInteractable = plate;
    int pressed = 0, released = 0;
    plate->onActivePlateEvent.AddListener([&] { ++pressed; });
    plate->onDisablePlateEvent.AddListener([&] { ++released; });
    Frames(5);
    EXPECT_EQ(pressed, 0) << "the floor under the plate is ground";
    Walk(Button::Right, 50);
    EXPECT_EQ(pressed, 0) << "the knight does not press a crate plate";

    // The crate first lands at x = -3, away from the plate, to show that its mere presence presses
    // nothing. Moved above the plate it drops onto it and presses once; moved away again it
    // releases once.
    GameObject* crate = GameObject::Create("Crate");
    crate->layer = Layers::NameToLayer("Crate");
    crate->transform()->SetPosition({-3, 2, 0});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>()->SetSize({0.9f, 0.9f});
    Frames(60);
    EXPECT_EQ(pressed, 0);
    crate->transform()->SetPosition({3, 1, 0});
    Frames(60);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(plate->isStanded);
    crate->transform()->SetPosition({-3, 1, 0});
    Frames(10);
    EXPECT_EQ(released, 1);
}

}  // namespace
