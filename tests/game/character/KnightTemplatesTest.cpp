// The knight's templates as shipped: every one spawns cleanly with its art and clips, and the knight, his
// knives, orbs and pickups are wired the way the rules expect.
#include <filesystem>

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/Layers.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SmartAnimator.h"
#include "game/character/Character.h"
#include "game/character/CharacterExcalibur.h"
#include "game/character/CharacterKnife.h"
#include "game/character/GroundCheck.h"
#include "game/character/InventoryManager.h"
#include "game/character/Item.h"
#include "game/character/OrbElementHolder.h"
#include "game/character/OrbItem.h"
#include "game/world/BrazierCheckpoint.h"

using namespace engine;
using namespace game;

namespace {

// Runs the tests against the shipped assets. The root is set before the template, animation and
// sprite caches are emptied, so that nothing loaded from another root can stand in for a shipped
// file, and the stored settings are wiped so that no earlier run leaks in.
class KnightTemplatesTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Physics2D::ResetSettings();
        Templates::ClearCache();
        AnimationSets::Clear();
        Sprites::Clear();
        SettingsStore::Get().DeleteAll();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Assets::SetRoot("");
        // Dropped after the root has changed, so a later test cannot be handed a template read
        // from the shipped assets.
        Templates::ClearCache();
    }
    // Every sprite drawn is a real frame and every animator's first state is one of its clips.
    static void ExpectArt(GameObject* g) {
        for (SpriteRenderer* r : g->GetComponentsInChildren<SpriteRenderer>(true)) {
            SCOPED_TRACE(r->gameObject()->name);
            // A fatal assertion in this helper leaves the helper alone, not the test that called
            // it. The remaining sprites and animators of that object go unchecked, but the test
            // carries on.
            ASSERT_NE(r->GetSprite(), nullptr);
            EXPECT_FALSE(r->GetSprite()->placeholder) << r->sprite.name();
        }
        for (Animator* a : g->GetComponentsInChildren<Animator>(true)) {
            SCOPED_TRACE(a->gameObject()->name);
            EXPECT_TRUE(AnimationSets::Find(a->controller)->ok) << a->controller;
            EXPECT_TRUE(a->HasState(a->defaultState)) << a->defaultState;
        }
    }
};

TEST_F(KnightTemplatesTest, EveryTemplateOfTheKnightSpawnsCleanlyWithItsArt) {
    namespace fs = std::filesystem;
    int spawned = 0;
    for (const char* dir : {"character", "fx", "items"}) {
        fs::path base = fs::path(Assets::Root()) / "templates";
        for (const auto& e : fs::recursive_directory_iterator(base / dir)) {
            if (e.path().extension() != ".json") continue;
            std::string name = fs::relative(e.path(), base).replace_extension().generic_string();
            SCOPED_TRACE(name);
            // A new capture per template ties an error to the template that logged it. The call to
            // front() in the message below is evaluated only when the check fails, so it does not
            // touch an empty list.
            testutil::LogCapture log;
            GameObject* g = Spawn(name, {0, 0, 0});
            ASSERT_NE(g, nullptr);
            ExpectArt(g);
            EXPECT_TRUE(log.errors.empty()) << log.errors.front();
            Destroy(g);
            Frames(1);
            ++spawned;
        }
    }
    // Guards against a loop that passes because it found next to nothing, for instance after
    // templates were moved to another folder.
    EXPECT_GE(spawned, 30);
}

TEST_F(KnightTemplatesTest, TheKnightIsWiredToHisBodySensorClipsAndOrbs) {
    testutil::LogCapture log;
    auto* knight = Spawn("character/Knight", {0, 0, 0})->GetComponent<Character>();
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(Character::active.get(), knight);
    EXPECT_EQ(knight->gameObject()->layer, Layers::NameToLayer("Character"));
    ASSERT_TRUE(knight->physics);
    EXPECT_EQ(knight->physics->gameObject(), knight->gameObject());
    EXPECT_TRUE(knight->physics->freezeRotation());
    EXPECT_FLOAT_EQ(knight->gravityScale(), 2);
    auto* body = knight->GetComponent<Collider2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isTrigger());
    ASSERT_TRUE(knight->groundCheck);
    EXPECT_EQ(knight->groundCheck->overlapMask, Layers::GetMask({"Ground", "Platform", "Crate"}));
    // The mask has one bit per layer, and the knight's own layer must not be among them. Otherwise
    // the sensor would find his own body and he would count as grounded in mid-air.
    EXPECT_EQ(knight->groundCheck->overlapMask & (1u << knight->gameObject()->layer), 0u)
        << "the foot sensor must not find the knight";
    ASSERT_TRUE(knight->anim);
    for (const char* state : {"Idle", "Walk", "Attack", "Damaged", "Stunned", "Jump", "Falling", "Use", "Spell01",
                              "Spell02"})
        EXPECT_TRUE(knight->anim->HasState(state)) << state;
    ASSERT_TRUE(knight->immortalBlinks);
    EXPECT_FALSE(knight->immortalBlinks->activeSelf());

    const OrbElement elements[] = {OrbElement::Fire, OrbElement::Storm, OrbElement::Water, OrbElement::Earth,
                                   OrbElement::King};
    ASSERT_EQ(knight->orbsBase.size(), 5u);
    // Orbs are added in the order of the array, and the loop below expects knight->orbs to keep
    // that order, matching them index by index.
    for (OrbElement e : elements) knight->AddOrb(e, false);
    ASSERT_EQ(knight->orbs.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(EnumName(elements[i]));
        EXPECT_EQ(knight->orbs[i]->orbElement, elements[i]);
        EXPECT_EQ(knight->orbs[i]->gameObject()->layer, Layers::NameToLayer("OrbElement"));
        auto* c = knight->orbs[i]->GetComponent<Collider2D>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isTrigger());
    }
    EXPECT_FALSE(log.Contains("bare orb"));
}

TEST_F(KnightTemplatesTest, KnivesAndBladesAreTheKnightsOwnFlyingTriggers) {
    for (const char* name : {"character/Knife", "character/Excalibur"}) {
        SCOPED_TRACE(name);
        GameObject* g = Spawn(name, {0, 0, 0});
        auto* b = g->GetComponent<Bullet>();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isCharacterBullet);
        ASSERT_TRUE(b->physics);
        EXPECT_FLOAT_EQ(b->physics->gravityScale(), 0) << "a straight flight";
        EXPECT_TRUE(g->GetComponent<Collider2D>()->isTrigger());
        EXPECT_EQ(g->layer, Layers::NameToLayer("Knife"));
        ASSERT_TRUE(b->bullet);
        b->SetDirection({8, 0, 0});
        Frames(6);
        // Six frames are 0.1 s, so a speed of 8 carries the blade 0.8 units. The tolerance of 0.2
        // allows for a frame or two of delay, while y must hold almost exactly because gravity is
        // off.
        EXPECT_NEAR(g->transform()->position().x, 8 * 0.1f, 0.2f);
        EXPECT_NEAR(g->transform()->position().y, 0, 1e-4);
    }
    auto* knife = Spawn("character/Knife", {0, 0, 0})->GetComponent<CharacterKnife>();
    EXPECT_TRUE(knife->knifeCollider);
    EXPECT_TRUE(knife->smartAnimator);
    EXPECT_TRUE(Templates::Exists(knife->excalibur.name));
    EXPECT_TRUE(Templates::Exists(knife->jumpPlatform.name));
    // The element picks the knife's look: clip N of the knife's clips for element N.
    auto* art = knife->smartAnimator->GetComponent<Animator>();
    // Empty comes last on purpose of the check: the glow was on for King just before, so this pass
    // also shows that it is switched off again. Its clip is called Plain, whereas the clips of the
    // other elements carry the element's name.
    for (OrbElement e : {OrbElement::Fire, OrbElement::Water, OrbElement::King, OrbElement::Empty}) {
        knife->orbElement = e;
        knife->UpdateGlow(nullptr);
        knife->UpdateBullet();
        // The element is set first and both updates follow, since the clip and the glow are
        // refreshed by those calls.
        EXPECT_EQ(art->currentState(), e == OrbElement::Empty ? "Plain" : EnumName(e));
        EXPECT_EQ(knife->lightGlow->activeSelf(), e != OrbElement::Empty);
    }
}

TEST_F(KnightTemplatesTest, TheGameSceneHoldsTheKnightAndAnInventoryOfAllNineKinds) {
    testutil::LogCapture log;
    SceneManager::Get().LoadScene("Game");
    Frames(2);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    ASSERT_TRUE(Character::active);
    ASSERT_TRUE(InventoryManager::inventory);
    const auto& items = InventoryManager::inventory->items;
    ASSERT_EQ(items.size(), 9u);
    // Item ids run from 0 to 8 without a gap, so counting through them reaches the nine kinds.
    // Adding a kind means raising both this limit and the size asserted above.
    for (int id = 0; id < 9; ++id) {
        const ItemData* data = InventoryManager::FindItem(static_cast<ItemID>(id));
        ASSERT_NE(data, nullptr) << id;
        EXPECT_TRUE(Sprites::Exists(data->icon.name())) << data->icon.name();
        GameObject* pickup = Spawn(data->itemPreff, {0, 5, 0});
        ASSERT_NE(pickup, nullptr);
        auto* item = pickup->GetComponent<Item>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->item, data->itemID);
        // Compares two truth values, so it fails both when id 0 lacks the Coin component and when
        // another pickup has one.
        EXPECT_EQ(id == 0, pickup->GetComponent<Coin>() != nullptr) << "the gold pickup is a coin";
        Destroy(pickup);
    }
    for (const char* e : {"Fire", "Storm", "Water", "Earth", "King"}) {
        GameObject* orb = Spawn(std::string("items/orbs/OrbItem") + e, {0, 5, 0});
        // The suffix of the template name must equal the element's enum name, so a template wired
        // to the wrong element is caught here.
        ASSERT_NE(orb, nullptr);
        EXPECT_EQ(EnumName(orb->GetComponent<OrbItem>()->orbElement), e);
    }
}

}  // namespace

namespace {

TEST_F(KnightTemplatesTest, AFireKnifeLightsTheShippedBrazierAndALitOneChargesKnivesWithFire) {
    GameObject* unlitObject = Spawn("world/Brazier", {3, 0, 0});
    GameObject* litObject = Spawn("world/Brazier", {6, 0, 0});
    auto* unlit = unlitObject->GetComponent<BrazierCheckpoint>();
    auto* lit = litObject->GetComponent<BrazierCheckpoint>();
    lit->OnToggle(true);
    auto* fire = Spawn("character/Knife", {0, 0.4f, 0})->GetComponent<CharacterKnife>();
    fire->orbElement = OrbElement::Fire;
    fire->SetDirection({8, 0, 0});
    // In 30 frames the fire knife covers up to 4 units from x 0, which takes it to the unlit
    // brazier at 3 but not to the lit one at 6.
    Frames(30);
    EXPECT_TRUE(unlit->isShutdown) << "lit by the fire knife";
    EXPECT_EQ(BrazierCheckpoint::GetLastActiveCheckpoint(), unlit);

    // Starting at 4.5 puts the plain knife beyond the brazier just lit at 3, so its fire can come
    // only from the one at 6. In 20 frames it flies about 2.7 units, to roughly 7.2. It is held by
    // a Ref and tested before use, because a knife can be destroyed in flight.
    Ref<CharacterKnife> plain = Spawn("character/Knife", {4.5f, 0.4f, 0})->GetComponent<CharacterKnife>();
    plain->SetDirection({8, 0, 0});
    Frames(20);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->orbElement, OrbElement::Fire) << "charged passing the lit brazier";
}

}  // namespace
