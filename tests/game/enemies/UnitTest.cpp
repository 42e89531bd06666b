/*
 * Drives Unit through its public calls in a small physics world and checks the registry, hits,
 * freezing, death, difficulty culling, the per-frame step, attack routines and range. The fixture
 * first lays a floor, places a knight and starts the metrics; MakeUnit then assembles the tree of
 * objects a unit works with. ProbeUnit replaces a concrete enemy and counts the hooks Unit calls,
 * so a case acts on a unit, steps time with Frames at sixty to the second, and reads hearts,
 * velocity, state and counters. Asset roots, the template cache and random overrides outlive a
 * case, so they are reset around it. Destruction is only requested at death and carried out by a
 * later frame, which decides how long a unit pointer may be used.
 */
#include <cmath>

#include "EngineFixture.h"
#include "ModalPanelsFixture.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Tilemap.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Character.h"
#include "game/character/GroundCheck.h"
#include "game/character/InventoryManager.h"
#include "game/enemies/Unit.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelBox.h"
#include "game/progression/AchievementsManager.h"
#include "../character/KnightRig.h"
#include "game/world/Danger.h"
#include "ui/UIDialogs.h"
#include "game/progression/AchievementsFixture.h"

using namespace engine;
using namespace game;

namespace {

// A unit that counts its hooks and can hold an attack routine.
class ProbeUnit : public Unit {
    BRAZIER_COMPONENT(ProbeUnit)
public:
    int updates = 0, deaths = 0, resumed = 0;
    // Static so that it can still be read after the unit that owned the routine is gone. It is not
    // reset between cases, so compare it with an earlier reading and not with zero.
    static inline int resumedAnywhere = 0;
    void OnUpdate() override { ++updates; }
    void OnDeath() override {
        ++deaths;
        // The base handler must still run: the debris, kill count and coin checks depend on the
        // ordinary death, not only on the counter.
        Unit::OnDeath();
    }
    // Hands the routine to Unit, which reports it through hasGestalt() and holds back OnUpdate
    // until it ends or is stopped by a hit or a freeze.
    void Attack(float wait) { StartGestalt(Wait(wait)); }
    // The counters sit after the wait, so a routine stopped early leaves them untouched; that is
    // how the cases tell a finished attack from an interrupted one. The routine clears the gestalt
    // itself as its last step, so that the unit is free to act again.
    engine::Routine Wait(float s) {
        co_await WaitForSeconds(s);
        ++resumed;
        ++resumedAnywhere;
        ClearGestalt();
    }
};

class UnitTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Assets::SetOverlay(BRAZIER_SOURCE_DIR "/tests/fixtures/enemies");
        Physics2D::ResetSettings();
        Templates::ClearCache();
        testutil::InstallAchievements();
        Random::ClearOverrides();
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        // GameMetrics drops writes until this call has run; without it the kill counts checked
        // below would stay at 0.
        GameMetrics::AwakeMetrics();
        // One unit high and centred at y -0.5, so the top surface lies at y 0, the height at which
        // the knight and most units are placed.
        floor = testutil::MakeSolid({0, -0.5f}, {60, 1});
        knight = testutil::MakePhysicsKnight({-10, 0});
        // Gives the knight 6 hearts, the number the danger case counts down from. His x of -10 is
        // also the point from which the range case measures.
        Character::RespawnCharacter({-10, 0, 0}, 6, 0, 0, 0, 0, "", "");
    }
    void TearDown() override {
        // The world is taken down first, while the asset roots its objects were built from are
        // still set.
        EngineTest::TearDown();
        Assets::SetOverlay("");
        Assets::SetRoot("");
        Templates::ClearCache();
        Random::ClearOverrides();
    }

    // A walking unit the way the enemy templates build one.
    ProbeUnit* MakeUnit(Vector2 at, int hearts = 3) {
        GameObject* g = GameObject::Create("Unit");
        g->layer = Layers::NameToLayer("Enemy");
        g->transform()->SetPosition({at.x, at.y, 0});
        auto* body = g->AddComponent<Rigidbody2D>();
        body->SetFreezeRotation(true);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize({0.6f, 0.9f});
        // Half the height of 0.9, so the box spans 0 to 0.9 above the transform and the unit's
        // position is the point at its feet.
        box->SetOffset({0, 0.45f});
        auto* foot = GameObject::Create("GroundCheck", g->transform())->AddComponent<GroundCheck>();
        // Only ground counts as footing; the units themselves are on the "Enemy" layer and so
        // cannot ground one another.
        foot->overlapMask = Layers::GetMask({"Ground"});
        GameObject* model = GameObject::Create("Model", g->transform());
        model->AddComponent<SpriteRenderer>()->SetSprite("knight/idle_0");
        model->AddComponent<Animator>()->controller = "knight";
        GameObject* blinkNode = GameObject::Create("Blink", g->transform());
        auto* blink = blinkNode->AddComponent<SpriteRenderer>();
        // Starts hidden; a hit shows this copy for the length of the flash, and the hit case
        // checks both ends of that.
        blink->SetEnabled(false);
        auto* u = g->AddComponent<ProbeUnit>();
        u->physics = body;
        u->physicsCollider = box;
        u->groundCheck = foot;
        u->currentModel = model;
        u->damagedBlinks = blink;
        // Prefix of the sound names: a hit plays "ArcherDamaged" and a death "ArcherDeath".
        u->unitName = "Archer";
        u->unitDebris = "Bones";
        u->footsteps = "Dust";
        u->maxHearts = u->hearts = hearts;
        u->anim = model->GetComponent<Animator>();
        return u;
    }
    static int Kills() { return GameMetrics::GetValue("Kills"); }

    GameObject* floor = nullptr;
    Character* knight = nullptr;
};

TEST_F(UnitTest, TheRegistryHoldsFiftyAndABoxChangeResetsOnlyLivingRegisteredUnits) {
    // The registry is static, so it is emptied to make the count below belong to this case alone.
    Unit::units.Clear();
    std::vector<ProbeUnit*> all;
    // One unit more than fits. Integer division lays them out ten to a row: i = 37 stands at (7,
    // 8) and the last, i = 50, at (0, 10). The boxes are 0.6 by 0.9, so a spacing of 1 keeps them
    // from touching.
    for (int i = 0; i < Unit::kCapacity + 1; ++i) all.push_back(MakeUnit({static_cast<float>(i % 10), 5.0f + i / 10}));
    Frames(1);
    int registered = 0;
    Unit::units.ForEach([&](Unit*) { ++registered; });
    EXPECT_EQ(registered, Unit::kCapacity);

    ProbeUnit* first = all.front();
    ProbeUnit* extra = all.back();
    const Vector2 firstHome = first->unitSpawnPoint, extraHome = extra->unitSpawnPoint;
    first->transform()->SetPosition({20, 3, 0});
    first->hearts = 1;
    extra->transform()->SetPosition({21, 3, 0});
    // Walks the registry and sends its living units home with full hearts. The extra unit was
    // moved in the same way but stays where it was put, because the walk does not reach it.
    Unit::CharacterMovedEvent(nullptr);
    EXPECT_EQ(Vector2(first->transform()->position()), firstHome);
    EXPECT_EQ(first->hearts, first->maxHearts);
    EXPECT_NE(Vector2(extra->transform()->position()), extraHome) << "the 51st unit is not registered";

    // A dead unit's slot is free once it is gone, and a new unit takes it.
    first->TakeDamage(99, {0, 0, 0}, OrbElement::Empty);
    // Death only requests destruction; this frame carries it out and frees the slot.
    Frames(1);
    ProbeUnit* late = MakeUnit({0, 9});
    registered = 0;
    bool lateIn = false;
    // No frame has passed since MakeUnit, so finding the late unit here shows that a unit
    // registers as it is created, not on its first step.
    Unit::units.ForEach([&](Unit* u) {
        ++registered;
        lateIn |= u == late;
    });
    EXPECT_TRUE(lateIn);
    // 50 less the dead one plus the late one. The extra unit did not slip into the gap, or the
    // late one would have found no room.
    EXPECT_EQ(registered, Unit::kCapacity);
}

TEST_F(UnitTest, AHitKnocksBackStunsFlashesAndIgnoresTheNextTenthOfASecond) {
    ProbeUnit* u = MakeUnit({0, 0}, 3);
    Frames(2);
    int sounds = SoundObject::singletonCount;
    // The push runs from the point one below the hit to the unit. With the unit near the origin
    // and the hit at (-1, 0.5), that point is (-1, -0.5), the direction (1, 0.5), and at speed 5
    // the velocity is about (4.47, 2.24).
    const Vector2 from = Vector2(u->transform()->position()) - Vector2(-1, -0.5f);
    u->TakeDamage(1, {-1, 0.5f, 0}, OrbElement::Empty);
    EXPECT_EQ(u->hearts, 2);
    EXPECT_EQ(SoundObject::lastSingletonName, "ArcherDamaged");
    EXPECT_EQ(SoundObject::singletonCount, sounds + 1);
    EXPECT_FLOAT_EQ(u->stunTime(), 0.5f);
    EXPECT_EQ(u->state(), AnimatorStates::Damaged);
    // Away from the hit, from a point one unit below it, at 5.
    Vector2 v = u->physics->velocity();
    EXPECT_NEAR(v.magnitude(), 5, 1e-4);
    EXPECT_NEAR(v.y / v.x, from.y / from.x, 1e-4);
    EXPECT_GT(v.x, 0);

    u->TakeDamage(1, {1, 0, 0}, OrbElement::Empty);
    EXPECT_EQ(u->hearts, 2) << "inside the invulnerable tenth of a second";
    EXPECT_EQ(SoundObject::singletonCount, sounds + 1) << "ignored completely";
    // Turned after the hit, so the flip seen on the blink copy must come from the step that
    // follows and not from the moment of the hit.
    u->SetTurnedLeft(true);
    Frames(1);
    EXPECT_TRUE(u->damagedBlinks->enabled()) << "the white copy shows while the flash runs";
    EXPECT_TRUE(u->damagedBlinks->flipX) << "mirrored with the model";
    EXPECT_FALSE(u->damagedBlinks->sprite.name().empty());
    // With the frame above, nine frames or 0.15 seconds have passed since the hit: the flash is
    // over and the tenth of a second has run out, so the next hit counts.
    Frames(8);
    EXPECT_FALSE(u->damagedBlinks->enabled());
    u->TakeDamage(1, {1, 0, 0}, OrbElement::Empty);
    EXPECT_EQ(u->hearts, 1);

    // Heavy bodies are not moved, and a hit from the unit's own spot pushes straight up: never a NaN.
    ProbeUnit* heavy = MakeUnit({5, 0});
    heavy->isHeavyBody = true;
    Frames(1);
    // Cleared first, so that any speed found after the hit could only be knockback.
    heavy->physics->SetVelocity({0, 0});
    heavy->TakeDamage(1, {4, 0, 0}, OrbElement::Empty);
    EXPECT_EQ(heavy->physics->velocity(), Vector2(0, 0));
    ProbeUnit* same = MakeUnit({10, 0});
    Frames(1);
    // The point one below this hit is the unit's own position, so the direction has no length.
    // Dividing by that length would give NaN; the velocity is expected to stay (0, 0).
    same->TakeDamage(1, same->transform()->position() + Vector3(0, 1, 0), OrbElement::Empty);
    EXPECT_EQ(same->physics->velocity(), Vector2(0, 0));
    EXPECT_FALSE(std::isnan(same->transform()->position().x));
}

TEST_F(UnitTest, WaterFreezesWithAnOverlayAndTheFirstHitOnlyBreaksTheIce) {
    GameRules* rules = GameObject::Create("Rules")->AddComponent<GameRules>();
    // The names from which a freeze picks its overlay. With the list empty, further down, a freeze
    // still takes hold but creates no overlay.
    rules->freezingEffects = {"Ice"};
    ProbeUnit* u = MakeUnit({0, 0}, 3);
    Frames(2);
    // Far longer than the frames run here, so the attack cannot end by itself and only the freeze
    // can have stopped it.
    u->Attack(5);
    ASSERT_TRUE(u->hasGestalt());
    u->OnFreeze();
    EXPECT_TRUE(u->isFrozen());
    EXPECT_FALSE(u->hasGestalt()) << "a freeze stops the attack";
    ASSERT_NE(u->freezingOverlay(), nullptr);
    EXPECT_EQ(u->freezingOverlay()->transform()->parent(), u->transform());
    EXPECT_NEAR(u->freezingOverlay()->transform()->localPosition().y, 0.3f, 1e-5);
    const int updates = u->updates;
    Frames(1);
    EXPECT_EQ(u->physics->velocity(), Vector2(0, -1)) << "frozen units sink slowly";
    EXPECT_EQ(u->updates, updates);

    // Kept because the unit lets go of this overlay on the thaw. The pointer stays readable below
    // since no frame runs before it is checked.
    GameObject* ice = u->freezingOverlay();
    u->TakeDamage(2, {1, 0, 0}, OrbElement::Empty);
    EXPECT_FALSE(u->isFrozen());
    EXPECT_EQ(u->hearts, 3) << "the first hit only thaws";
    EXPECT_TRUE(ice->IsDestroyRequested());
    // A freeze in the same frame as the thaw gets ice of its own.
    u->OnFreeze();
    ASSERT_NE(u->freezingOverlay(), nullptr);
    EXPECT_NE(u->freezingOverlay(), ice);
    // The first of these two hits breaks the second ice; the other lands in the same frame and
    // takes 2 of the 3 hearts.
    u->TakeDamage(2, {1, 0, 0}, OrbElement::Empty);
    u->TakeDamage(2, {1, 0, 0}, OrbElement::Empty);
    EXPECT_EQ(u->hearts, 1) << "a thaw sets no invulnerability";

    ProbeUnit* stone = MakeUnit({5, 0});
    stone->canFreeze = false;
    stone->OnFreeze();
    EXPECT_FALSE(stone->isFrozen());
    // Without freezing effects a freeze still holds the unit and stops its attack.
    rules->freezingEffects.clear();
    ProbeUnit* bare = MakeUnit({8, 0});
    Frames(1);
    bare->Attack(5);
    bare->OnFreeze();
    EXPECT_TRUE(bare->isFrozen());
    EXPECT_FALSE(bare->hasGestalt());
    EXPECT_EQ(bare->freezingOverlay(), nullptr);
}

TEST_F(UnitTest, DeathLeavesDebrisCountsTheKillAndDropsTransmutedGoldOnlyInsideTheRoom) {
    // A room whose logic field covers x 0..9, y 0..4.
    GameObject* roomNode = GameObject::Create("Room");
    auto* box = roomNode->AddComponent<LevelBox>();
    auto* map = GameObject::Create("TileBack", roomNode->transform())->AddComponent<Tilemap>();
    map->Resize(10, 5);
    // All ten by five cells get a tile, so a death at (2.5, 1.4) falls inside the field and one at
    // (12, 1) outside it.
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 5; ++y) map->SetTile(x, y, 1);
    box->logicFields = map;
    GameRules* rules = GameObject::Create("Rules")->AddComponent<GameRules>();
    rules->currentLevelBox = box;
    auto* inventory = GameObject::Create("Inventory")->AddComponent<InventoryManager>();
    inventory->items.push_back(ItemData{ItemID::Gold, {}, "GoldCoin"});
    inventory->Awake();

    ProbeUnit* u = MakeUnit({2.5f, 1.4f}, 1);
    Frames(2);
    // Gravity has moved the unit during the two frames; it is put back so that the place of death,
    // and with it the coin's place, is exact.
    u->transform()->SetPosition({2.5f, 1.4f, 0});
    u->TakeDamage(1, {0, 0, 0}, OrbElement::Empty);
    EXPECT_TRUE(u->isDead());
    EXPECT_EQ(u->deaths, 1);
    EXPECT_EQ(Kills(), 1);
    // One kill advances all four Hunter achievements by one.
    for (AchievementID id : {AchievementID::Hunter1, AchievementID::Hunter2, AchievementID::Hunter3, AchievementID::Hunter4})
        EXPECT_EQ(AchievementsManager::GetConditionValue(id, 0), 1) << EnumName(id);
    EXPECT_EQ(SoundObject::lastSingletonName, "ArcherDeath");
    EXPECT_FALSE(u->currentModel->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_FLOAT_EQ(u->physics->gravityScale(), 0);
    // Only requested: the object lasts until the next frame, which is why the unit can be read and
    // hit once more below.
    EXPECT_TRUE(u->gameObject()->IsDestroyRequested());
    EXPECT_NE(GameObject::Find("Bones"), nullptr);
    EXPECT_EQ(GameObject::Find("GoldCoin"), nullptr) << "no coin without Transmutation";
    u->TakeDamage(1, {0, 0, 0}, OrbElement::Empty);
    EXPECT_EQ(Kills(), 1) << "the dead die once";
    Frames(1);

    knight->AddStatusEffect(StatusEffect::Transmutation, false);
    ProbeUnit* rich = MakeUnit({2.5f, 1.4f}, 1);
    Frames(2);
    rich->transform()->SetPosition({2.5f, 1.4f, 0});
    rich->TakeDamage(1, {0, 0, 0}, OrbElement::Empty);
    GameObject* coin = GameObject::Find("GoldCoin");
    ASSERT_NE(coin, nullptr);
    // 2.5 rounds to the even 2 and 1.4 to 1, then 0.7 is added to the height: (2, 1.7).
    EXPECT_EQ(coin->transform()->position(), Vector3(2, 1.7f, 0)) << "half to even, then 0.7 up";
    // Removed so that the next search by name cannot find this coin.
    Destroy(coin);
    Frames(1);

    // Transmutation is still active, so the place of death is the only thing that withholds the
    // coin here.
    ProbeUnit* walled = MakeUnit({12, 1}, 1);
    Frames(2);
    walled->transform()->SetPosition({12, 1, 0});
    walled->TakeDamage(1, {0, 0, 0}, OrbElement::Empty);
    EXPECT_EQ(GameObject::Find("GoldCoin"), nullptr) << "a unit dying in a wall drops nothing";
    EXPECT_EQ(Kills(), 3);

    // No room at all: the death still completes.
    rules->currentLevelBox = nullptr;
    ProbeUnit* lost = MakeUnit({2.5f, 1.4f}, 1);
    Frames(2);
    lost->TakeDamage(1, {0, 0, 0}, OrbElement::Empty);
    EXPECT_TRUE(lost->isDead());
    EXPECT_EQ(Kills(), 4);
}

TEST_F(UnitTest, GenerationCullsUnitsAboveTheLevelsDifficulty) {
    // A unit stays when its difficulty does not exceed the level's: a Hard unit leaves an Average
    // level but stays in a Hard one. The culled Legendary unit shows that Mythical ranks below
    // Legendary.
    struct Case {
        GeneratorDifficulty unit, level;
        bool stays;
    } cases[] = {{GeneratorDifficulty::Easy, GeneratorDifficulty::Easy, true},
                 {GeneratorDifficulty::Hard, GeneratorDifficulty::Average, false},
                 {GeneratorDifficulty::Hard, GeneratorDifficulty::Hard, true},
                 {GeneratorDifficulty::Legendary, GeneratorDifficulty::Mythical, false},
                 {GeneratorDifficulty::Average, GeneratorDifficulty::Legendary, true}};
    for (const Case& c : cases) {
        ProbeUnit* u = MakeUnit({0, 3});
        u->difficulty = c.unit;
        u->OnGenerate(c.level);
        EXPECT_EQ(u->gameObject()->IsDestroyRequested(), !c.stays) << EnumName(c.unit) << " in " << EnumName(c.level);
    }
}

TEST_F(UnitTest, TheStepBrakesPicksTheLookLaysDustAndWaitsForDialogs) {
    ProbeUnit* u = MakeUnit({0, 0.05f});
    // Half a second for the unit to drop the last 0.05 and come to rest on the floor.
    Frames(30);
    ASSERT_TRUE(u->isGrounded());
    EXPECT_EQ(u->state(), AnimatorStates::Idle);
    EXPECT_GT(u->updates, 0);
    u->physics->SetVelocity({4, 0});
    Frames(1);
    EXPECT_EQ(u->state(), AnimatorStates::Walk);
    EXPECT_LT(u->physics->velocity().x, 4) << "the brake eases the run";
    // The dust is found under the name given in footsteps, as a child of the unit. For a run to
    // the right it sits 0.25 to the left.
    EXPECT_NE(u->transform()->Find("Dust"), nullptr) << "dust laid behind the feet";
    EXPECT_NEAR(u->transform()->Find("Dust")->localPosition().x, -0.25f, 1e-5);
    EXPECT_FLOAT_EQ(u->transform()->Find("Dust")->localRotation(), 45);
    Frames(60);
    EXPECT_NEAR(u->physics->velocity().x, 0, 0.05f);

    u->SetTurnedLeft(true);
    EXPECT_TRUE(u->currentModel->GetComponent<SpriteRenderer>()->flipX);

    u->physics->SetVelocity({0, 6});
    Frames(1);
    EXPECT_EQ(u->state(), AnimatorStates::Jump);

    Frames(60);
    testutil::ShowDialog();
    int before = u->updates;
    // Set while the dialog is open, so the loss of speed checked below happened during the dialog.
    u->physics->SetVelocity({3, 0});
    Frames(10);
    testutil::EndDialog();
    EXPECT_EQ(u->updates, before) << "no acting while a dialog speaks";
    EXPECT_LT(u->physics->velocity().x, 3) << "but the brake still works";
}

TEST_F(UnitTest, AnAttackHoldsTheStepAndAHitOrDeathStopsItForGood) {
    ProbeUnit* u = MakeUnit({0, 0}, 2);
    Frames(2);
    // The hit comes after 10 frames, about 0.17 seconds into a wait of 0.5. The 60 frames after it
    // run well past the planned end, so a routine that was still alive would have counted.
    u->Attack(0.5f);
    int before = u->updates;
    Frames(10);
    EXPECT_EQ(u->updates, before) << "no OnUpdate while the attack runs";
    u->TakeDamage(1, {1, 0, 0}, OrbElement::Empty);
    EXPECT_FALSE(u->hasGestalt());
    Frames(60);
    EXPECT_EQ(u->resumed, 0) << "a hit stops the routine";

    u->Attack(0.5f);
    // 40 frames are about 0.67 seconds, enough for the wait of 0.5 to finish undisturbed.
    Frames(40);
    EXPECT_EQ(u->resumed, 1);
    EXPECT_FALSE(u->hasGestalt()) << "cleared at its end";

    ProbeUnit* doomed = MakeUnit({5, 0});
    Frames(1);
    doomed->Attack(0.3f);
    const int resumedBefore = ProbeUnit::resumedAnywhere;
    Destroy(doomed->gameObject());
    // The wait of 0.3 seconds would end after about 18 of these frames. The unit is gone by then,
    // so only the static counter may be read, not the pointer.
    Frames(60);
    EXPECT_EQ(ProbeUnit::resumedAnywhere, resumedBefore) << "a destroyed unit's attack never resumes";
    EXPECT_EQ(World::Get().FindObjectsOfType<ProbeUnit>().size(), 1u);
}

TEST_F(UnitTest, ABodyWithADangerHurtsTheKnightWhoRunsIntoIt) {
    GameObject* spikes = GameObject::Create("Bite");
    spikes->layer = Layers::NameToLayer("Enemy");
    // The trigger overlaps the knight where he stands. Five frames of contact cost one heart, 6 to
    // 5, not one per frame.
    spikes->transform()->SetPosition({-10, 0.5f, 0});
    auto* box = spikes->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize({0.5f, 0.5f});
    spikes->AddComponent<Danger>();
    Frames(5);
    EXPECT_EQ(knight->hearts(), 5);
}

TEST_F(UnitTest, WithoutAKnightNothingIsInRange) {
    ProbeUnit* u = MakeUnit({0, 0});
    EXPECT_TRUE(u->inBlockRange());
    // The knight stands at x -10, so the first check was made from 10 away and this one from 45.
    u->transform()->SetPosition({35, 0, 0});
    EXPECT_FALSE(u->inBlockRange()) << "45 away";
    Destroy(knight->gameObject());
    Frames(1);
    EXPECT_FALSE(u->inBlockRange());
    // Nothing is checked after this; the unit merely has to step without a knight to look for.
    Frames(5);
}

}  // namespace
