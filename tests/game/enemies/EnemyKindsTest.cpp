// The six enemy kinds from their real templates, in a walled arena with the knight: waking, attack timing,
// damage to the knight, knives, freezing, fire, death, gold and the kill count.
#include <cmath>
#include <functional>

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Tilemap.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/LogicArea.h"
#include "fx/SelfDestroy.h"
#include "audio/SoundObject.h"
#include "game/character/Character.h"
#include "game/character/CharacterKnife.h"
#include "game/character/InventoryManager.h"
#include "game/enemies/Archer.h"
#include "game/enemies/Bat.h"
#include "game/enemies/Ghost.h"
#include "game/enemies/Segment.h"
#include "game/enemies/Spellbinder.h"
#include "game/enemies/VoidStone.h"
#include "game/enemies/Worm.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelBox.h"
#include "game/progression/AchievementsManager.h"
#include "../character/KnightRig.h"
#include "ui/UIDialogs.h"
#include "game/progression/AchievementsFixture.h"

using namespace engine;
using namespace game;

namespace {

// Each test spawns an enemy from its template into a closed arena, moves the knight or throws a
// knife to set up one situation, then steps the world frame by frame and reads the results off
// live objects. Time is measured by counting frames until a condition holds and multiplying by
// kDt, which assumes 60 frames per second. SetUp must build the metrics, rules, inventory, room
// and knight before the first spawn. When one step of a behaviour matters more than the flight
// that leads to it, the test calls the handler directly, as with TriggerEnter, OnGenerate or Wake.
constexpr float kDt = 1.0f / 60.0f;

class EnemyKindsTest : public testutil::EngineTest {
protected:
    // The order matters: the asset root is set before anything is spawned, rules exists before
    // BuildArena stores the room in it, and the arena stands before the knight is placed so that
    // he has a floor to land on.
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Physics2D::ResetSettings();
        Templates::ClearCache();
        AnimationSets::Clear();
        testutil::InstallAchievements();
        Random::ClearOverrides();
        // A fixed seed lets the random choices repeat from run to run; any overrides are cleared
        // first so that they can't stand in for it.
        Random::InitState(11);
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        GameMetrics::AwakeMetrics();
        rules = GameObject::Create("Rules")->AddComponent<GameRules>();
        rules->SetEnabled(false);  // no boot move to the menu
        rules->freezingEffects = {"enemies/Ice1", "enemies/Ice2"};
        auto* inventory = GameObject::Create("Inventory")->AddComponent<InventoryManager>();
        ItemData gold;
        gold.itemID = ItemID::Gold;
        gold.itemPreff = "items/Coin";
        inventory->items.push_back(gold);
        // Awake is called by hand after the item is added, so this call finds Gold with its coin
        // template in the list. The transmutation test later counts those coins.
        inventory->Awake();
        BuildArena();
        knight = testutil::MakePhysicsKnight({0, 0});
        Character::RespawnCharacter({0, 0, 0}, 6, 0, 0, 0, 0, "", "");
        Frames(30);  // the knight lands and his respawn protection runs out
        EndProtection();
    }
    void TearDown() override {
        Random::ClearOverrides();
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }

    // Floor top at y 0, ceiling at 8, walls at x -20 and 20; the open cells are the room's logic field.
    void BuildArena() {
        // MakeSolid takes a centre and a full size. The floor is 4 high around y -2, so it spans
        // -4 to 0; the ceiling spans 8 to 12, and the left wall reaches from x -24 to -20.
        testutil::MakeSolid({0, -2}, {44, 4}, "Floor");
        testutil::MakeSolid({0, 10}, {44, 4}, "Ceiling");
        testutil::MakeSolid({-22, 4}, {4, 12}, "WallL");
        testutil::MakeSolid({22, 4}, {4, 12}, "WallR");
        GameObject* roomNode = GameObject::Create("Room");
        room = roomNode->AddComponent<LevelBox>();
        auto* map = GameObject::Create("TileBack", roomNode->transform())->AddComponent<Tilemap>();
        map->origin = {-20, 0};
        map->Resize(40, 8);
        // All 40 by 8 cells are filled, so the field covers the space between the solids. A
        // position below y 0 falls outside it, which is where the worm tests start.
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 8; ++y) map->SetTile(x, y, 1);
        room->logicFields = map;
        rules->currentLevelBox = room;
    }
    // Zeroes the knight's hit and immortality timers and lets him move again, without waiting for
    // them to run down. Tests call it again after a hit, or before one they cause themselves, so
    // that leftover protection can't swallow the next damage.
    void EndProtection() {
        knight->damagedTime = 0;
        knight->immortalTime = 0;
        knight->stopMotionByTime = 0;
        knight->isMotionStopped = false;
    }
    template <class T>
    T* Enemy(const char* templateName, Vector3 at) {
        // The checks are EXPECT because ASSERT returns without a value and can't be used in a
        // function that returns one. A missing template or component is therefore recorded as a
        // failure and the caller gets null.
        GameObject* g = Spawn(templateName, at);
        EXPECT_NE(g, nullptr) << templateName;
        T* unit = g ? g->GetComponent<T>() : nullptr;
        EXPECT_NE(unit, nullptr) << templateName;
        return unit;
    }
    // A walker given time to land before the knight comes near, as in a level.
    template <class T>
    T* Settled(const char* templateName, Vector3 at) {
        // The knight waits beside the left wall for 20 frames, a third of a second, and then
        // returns to exactly where he was, so the enemy's first look at him happens with its feet
        // on the floor.
        const Vector3 knightAt = knight->transform()->position();
        knight->transform()->SetPosition({-19, 0, 0});
        T* unit = Enemy<T>(templateName, at);
        Frames(20);
        knight->transform()->SetPosition(knightAt);
        return unit;
    }
    // A knife of the knight's, thrown from `from` at `to`.
    CharacterKnife* Throw(Vector3 from, Vector3 to, OrbElement element = OrbElement::Empty) {
        GameObject* g = Spawn("character/Knife", from);
        auto* knife = g->GetComponent<CharacterKnife>();
        knife->orbElement = element;
        // Only the direction between the points counts; the vector handed over has length 12 at
        // any distance. From (1, 0.5) to (4, 0.5) the difference (3, 0) becomes (1, 0) and then
        // (12, 0).
        knife->SetDirection((to - from).normalized() * 12);
        return knife;
    }
    // Frames until `done` holds; the number of frames it took, or -1.
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame, so 0 means it already held on entry. The
        // extra test after the loop catches a condition that comes true in the last frame: with a
        // limit of 30 that returns 30, not -1.
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return done() ? limit : -1;
    }
    static int Count(const char* name) {
        int n = 0;
        // Objects already marked for destruction are left out, so the count drops as soon as
        // destruction is requested, not when the object is finally removed.
        World::Get().ForEachObject([&](GameObject* g) { n += g->name == name && !g->IsDestroyRequested(); });
        return n;
    }
    // Half a unit above the position, which for a standing unit is at floor level. Knives aimed
    // here meet the body instead of skimming the floor.
    static Vector3 Centre(const Component* c) { return c->transform()->position() + Vector3(0, 0.5f, 0); }
    int Kills() const { return GameMetrics::GetValue("Kills"); }

    GameRules* rules = nullptr;
    LevelBox* room = nullptr;
    Character* knight = nullptr;
};

// ---- the archer

TEST_F(EnemyKindsTest, AnArcherWakesNearTheKnightAndShootsWithItsTiming) {
    knight->transform()->SetPosition({-15, 0, 0});
    Archer* archer = Enemy<Archer>("enemies/Archer", {15, 0, 0});  // 30 away: in range, out of sight
    Frames(120);
    EXPECT_FALSE(archer->hasGestalt()) << "no shot beyond 10";
    knight->transform()->SetPosition({9, 0, 0});  // 6 away, clear line
    const int start = FramesUntil([&] { return archer->hasGestalt(); }, 30);
    ASSERT_GE(start, 0) << "the archer takes aim once the knight is near";
    // 0.1 s is six frames; the seventh is slack for where in that interval the knight arrived.
    EXPECT_LE(start, 7) << "it looks every 0.1 s";
    EXPECT_EQ(archer->state(), AnimatorStates::Attack);
    EXPECT_TRUE(archer->isTurnedLeft()) << "it faces the knight";
    const int shot = FramesUntil([&] { return Count("Arrow") > 0; }, 60);
    EXPECT_NEAR(shot * kDt, Archer::kWindUp, 2 * kDt) << "the arrow leaves after a half-second wind-up";
    ASSERT_NE(archer->attackSound.get(), nullptr);
    EXPECT_TRUE(archer->attackSound->IsPlaying()) << "with the twang of the bow";
    EXPECT_GT(archer->attackSound->GetSoundFullTime(), 0.05f) << "synthesised from its parameter file";
    const int hearts = knight->hearts();
    const int hit = FramesUntil([&] { return knight->hearts() < hearts; }, 120);
    ASSERT_GE(hit, 0) << "the ballistic arrow finds the knight";
    EXPECT_NEAR(hit * kDt, 1.0f, 0.25f) << "after about a second of flight";
    EXPECT_EQ(knight->hearts(), hearts - 1);
    // The cooldown counts only while the archer is free: the next shot comes 0.5 + 0.2 + 1.5 s after the first.
    EndProtection();
    Frames(1);
    // The flight of about a second outlasts the 0.2 s recovery, so the archer is already free by
    // the time the arrow lands.
    EXPECT_FALSE(archer->hasGestalt());
    const int next = FramesUntil([&] { return archer->hasGestalt(); }, 240);
    // The four counts join up into one span from the first aim to the second. With a 30-frame
    // wind-up, 60 frames of flight and the single frame above, about 41 more are expected: 132
    // frames, or 2.2 s.
    const float period = (shot + hit + 1 + next) * kDt;
    EXPECT_NEAR(period, Archer::kWindUp + Archer::kRecovery + Archer::kCooldown, 0.12f);
}

TEST_F(EnemyKindsTest, GroundBetweenBlocksTheArchersShotAndAnAirborneArcherGivesUp) {
    Archer* archer = Enemy<Archer>("enemies/Archer", {6, 0, 0});
    // The pillar covers x 2.75 to 3.25 and reaches up to y 2.25, squarely between the knight at 0
    // and the archer at 6. At that distance the archer would otherwise shoot.
    testutil::MakeSolid({3, 1}, {0.5f, 2.5f}, "Pillar");
    Frames(120);
    EXPECT_FALSE(archer->hasGestalt()) << "level geometry between them blocks the shot";

    Archer* leaping = Enemy<Archer>("enemies/Archer", {-6, 4, 0});
    Frames(1);
    // Thrown upwards from height 4, it is still off the floor when it next looks for a shot, which
    // is the case under test.
    leaping->physics->SetVelocity({0, 8});
    // In the air when it decides to shoot: the routine ends at once and the archer stays passive.
    const int started = FramesUntil([&] { return leaping->hasGestalt(); }, 30);
    ASSERT_GE(started, 0);
    // Three seconds is longer than a full 2.2 s shooting cycle, so an archer that had recovered by
    // itself would show it here.
    Frames(180);
    EXPECT_TRUE(leaping->hasGestalt()) << "passive until hit or frozen";
    // This covers both archers, the one behind the pillar as well.
    EXPECT_EQ(Count("Arrow"), 0);
    leaping->TakeDamage(1, leaping->transform()->position() + Vector3(1, 0, 0), OrbElement::Empty);
    EXPECT_FALSE(leaping->hasGestalt()) << "a hit frees it";
}

TEST_F(EnemyKindsTest, KnivesKillAnArcherThatDropsTransmutedGoldAndCountsTheKill) {
    knight->AddStatusEffect(StatusEffect::Transmutation, false);
    knight->transform()->SetPosition({-15, 0, 0});  // out of its sight
    Archer* archer = Enemy<Archer>("enemies/Archer", {4.5f, 0, 0});
    Frames(20);
    const Vector3 at = Centre(archer);
    Throw(at + Vector3(-3, 0, 0), at);
    ASSERT_GE(FramesUntil([&] { return archer->hearts < archer->maxHearts; }, 30), 0) << "the knife hits";
    EXPECT_EQ(archer->hearts, 1);
    Frames(30);
    // The aim is taken afresh because the archer may have moved in the half second since the first
    // knife.
    Throw(Centre(archer) + Vector3(-3, 0, 0), Centre(archer));
    // A dead unit is gone by the end of its frame: watch it through a reference.
    const Ref<Archer> watched(archer);
    // The null test must come first: once the unit has been removed, isDead can't be called on it.
    ASSERT_GE(FramesUntil([&] { return !watched || watched->isDead(); }, 30), 0);
    EXPECT_EQ(Kills(), 1);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Hunter1, 0), 1);
    Frames(1);
    EXPECT_EQ(Count("Archer"), 0);
    EXPECT_EQ(Count("ArcherRemains"), 1) << "the heap of bones";
    EXPECT_EQ(Count("Coin"), 1) << "Transmutation turns the kill into gold";
}

TEST_F(EnemyKindsTest, WaterFreezesFireBurnsAndTheNextHitThawsAtOnce) {
    knight->transform()->SetPosition({-15, 0, 0});
    // The hearts run 3, 2, 2, 0: the water knife takes one and freezes, the first fire knife only
    // breaks the ice, and the second takes the last two.
    Spellbinder* mage = Enemy<Spellbinder>("enemies/Spellbinder", {4, 0, 0});
    Frames(20);
    Throw(Centre(mage) + Vector3(-3, 0, 0), Centre(mage), OrbElement::Water);
    ASSERT_GE(FramesUntil([&] { return mage->isFrozen(); }, 30), 0);
    EXPECT_EQ(mage->hearts, 2) << "a water knife deals one, then freezes";
    ASSERT_NE(mage->freezingOverlay(), nullptr) << "ice over the frozen body";
    EXPECT_EQ(mage->state(), AnimatorStates::Damaged);
    Frames(60);
    EXPECT_TRUE(mage->isFrozen()) << "the ice holds until the next hit";
    EXPECT_NEAR(mage->physics->velocity().y, -1, 0.05f) << "sinking slowly";
    Throw(Centre(mage) + Vector3(-3, 0, 0), Centre(mage), OrbElement::Fire);
    ASSERT_GE(FramesUntil([&] { return !mage->isFrozen(); }, 30), 0);
    EXPECT_EQ(mage->hearts, 2) << "that hit only broke the ice";
    Frames(30);
    const Ref<Spellbinder> watched(mage);
    Throw(Centre(mage) + Vector3(-3, 0, 0), Centre(mage), OrbElement::Fire);
    ASSERT_GE(FramesUntil([&] { return !watched || watched->hearts < 2; }, 30), 0);
    EXPECT_TRUE(!watched || watched->isDead()) << "fire deals two";
    EXPECT_EQ(Kills(), 1);
}

// ---- the spellbinder

TEST_F(EnemyKindsTest, ASpellbinderCastsOneOrbAtATimeThatFliesThroughWalls) {
    Spellbinder* mage = Settled<Spellbinder>("enemies/Spellbinder", {7, 0, 0});
    const int start = FramesUntil([&] { return mage->hasGestalt(); }, 60);
    ASSERT_GE(start, 0);
    const int cast = FramesUntil([&] { return mage->currentFlameOrb.get() != nullptr; }, 60);
    EXPECT_NEAR(cast * kDt, Spellbinder::kWindUp, 2 * kDt);
    Bullet* orb = mage->currentFlameOrb.get();
    ASSERT_NE(orb, nullptr);
    EXPECT_NEAR(orb->velocity().magnitude(), Spellbinder::kOrbSpeed, 1e-3);
    EXPECT_LT(orb->velocity().x, 0) << "towards the knight";
    // Held in place, the orb lives five seconds, and no second one comes meanwhile.
    orb->physics->SetVelocity({0, 0});
    orb->physics->SetGravityScale(0);
    // High above the caster and well away from the knight, so the orb has nothing to hit and its
    // end comes from its own lifetime.
    orb->transform()->SetPosition({7, 5, 0});
    int orbs = 0;
    const int life = FramesUntil([&] {
        // The condition runs before every frame, so it doubles as a sampler: orbs ends up as the
        // highest count seen during the whole wait, and a second orb that appeared only briefly
        // would still show.
        orbs = std::max(orbs, Count("FlameOrb"));
        return !mage->currentFlameOrb;
    }, 400);
    // The lifetime starts when the orb appears, so counting from the start of the cast adds the
    // wind-up to the five seconds. The 400-frame limit is over six and a half seconds and leaves
    // room for that.
    EXPECT_NEAR((cast + life) * kDt, 5.0f + Spellbinder::kWindUp, 0.1f);
    EXPECT_EQ(orbs, 1);
    ASSERT_GE(FramesUntil([&] { return mage->currentFlameOrb.get() != nullptr; }, 120), 0) << "then it casts again";

    // The orb ignores level geometry and ends on the knight.
    auto* flying = mage->currentFlameOrb.get();
    // The wall stands outside the arena so that nothing touches it by accident; the orb meets it
    // only through the direct TriggerEnter call below.
    GameObject* wall = testutil::MakeSolid({30, 30}, {1, 1}, "FarWall");
    flying->TriggerEnter(wall);
    EXPECT_FALSE(flying->gameObject()->IsDestroyRequested());
    EndProtection();
    const int hearts = knight->hearts();
    flying->TriggerEnter(knight->gameObject());
    EXPECT_EQ(knight->hearts(), hearts - 1);
    EXPECT_TRUE(flying->gameObject()->IsDestroyRequested());
}

TEST_F(EnemyKindsTest, ASpellbindersOrbDiesWithIt) {
    Spellbinder* mage = Settled<Spellbinder>("enemies/Spellbinder", {7, 0, 0});
    ASSERT_GE(FramesUntil([&] { return mage->currentFlameOrb.get() != nullptr; }, 120), 0);
    // The orb's object is fetched before the kill, while the mage still leads to it. It is read
    // again without a frame in between, when destruction has been requested but not yet carried
    // out.
    GameObject* orb = mage->currentFlameOrb->gameObject();
    mage->TakeDamage(99, mage->transform()->position(), OrbElement::Empty);
    EXPECT_TRUE(orb->IsDestroyRequested());
}

// ---- the ghost

TEST_F(EnemyKindsTest, AGhostHoversNearTheKnightCastsThroughWallsAndFearsOnlyStorm) {
    Ghost* ghost = Enemy<Ghost>("enemies/Ghost", {8, 3, 0});
    testutil::MakeSolid({4, 2}, {0.5f, 6}, "Pillar");  // no line of sight needed
    const int start = FramesUntil([&] { return ghost->hasGestalt(); }, 600);
    ASSERT_GE(start, 0) << "it reaches its hover point and casts";
    // The ghost needn't be exactly on its hover point to cast; about two units away is near
    // enough, and 0.05 is tolerance.
    EXPECT_LE(Vector3::Distance(ghost->transform()->position(), ghost->hoverPoint()), 2.05f);
    const int cast = FramesUntil([&] { return Count("GhostBolt") > 0; }, 90);
    EXPECT_NEAR(cast * kDt, Ghost::kWindUp, 2 * kDt);
    // The bolt passes the pillar and lives two seconds unless it finds the knight.
    GameObject* bolt = GameObject::Find("GhostBolt");
    ASSERT_NE(bolt, nullptr);
    bolt->GetComponent<Bullet>()->TriggerEnter(GameObject::Find("Pillar"));
    EXPECT_FALSE(bolt->IsDestroyRequested());
    bolt->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    // Stopped and parked far from the knight, the bolt can only time out. No frame has passed
    // since it was first seen, so about 120 frames are expected.
    bolt->transform()->SetPosition({-15, 6, 0});
    const int life = FramesUntil([&] { return Count("GhostBolt") == 0; }, 200);
    EXPECT_NEAR(life * kDt, 2.0f, 0.1f);

    for (OrbElement e : {OrbElement::Empty, OrbElement::Fire, OrbElement::Water, OrbElement::Earth}) {
        ghost->TakeDamage(1, ghost->transform()->position(), e);
        EXPECT_EQ(ghost->hearts, ghost->maxHearts) << EnumName(e);
    }
    ghost->TakeDamage(1, ghost->transform()->position(), OrbElement::Storm);
    EXPECT_EQ(ghost->hearts, ghost->maxHearts - 1);
    Frames(10);
    // The model is held by its own reference because it is detached at death and outlives the
    // ghost, whose pointer must not be used once the next frame has run.
    Ref<GameObject> body = ghost->currentModel.get();
    // King gets through as well as Storm, unlike the four elements tried above.
    ghost->TakeDamage(1, ghost->transform()->position(), OrbElement::King);
    EXPECT_TRUE(ghost->isDead());
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::GhostBuster, 0), 1);
    Frames(1);
    ASSERT_TRUE(body) << "the body lingers";
    EXPECT_EQ(body->transform()->parent(), nullptr);
    EXPECT_TRUE(body->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_EQ(body->GetComponent<Animator>()->currentState(), "Death");
    // With the frame above this makes 231 frames, or 3.85 s, so the body must still be there. The
    // next 20 bring it to 251, about 4.18 s, past the four-second mark.
    Frames(230);
    EXPECT_TRUE(body);
    Frames(20);
    EXPECT_FALSE(body) << "for four seconds";
}

TEST_F(EnemyKindsTest, AGhostsBoltHurtsTheKnight) {
    Ghost* ghost = Enemy<Ghost>("enemies/Ghost", {5, 2, 0});
    const int hearts = knight->hearts();
    // Nothing is steered by hand here: the ghost has up to fifteen seconds to find its place, cast
    // and hit the knight with a bolt in flight.
    ASSERT_GE(FramesUntil([&] { return knight->hearts() < hearts; }, 900), 0);
    EXPECT_FALSE(ghost->isDead());
}

// ---- the bat

TEST_F(EnemyKindsTest, ABatSleepsUnderTheCeilingUntilAKnifeLandsThenBitesTheKnight) {
    Bat* bat = Enemy<Bat>("enemies/Bat", {6, 4, 0});
    Frames(2);
    // Spawning alone doesn't run the level generator's hook, so it is called here. Legendary is
    // above the bat's lowest difficulty, so the bat is kept and hung at 8 - 0.2 = 7.8.
    bat->OnGenerate(GeneratorDifficulty::Legendary);
    EXPECT_NEAR(bat->transform()->position().y, 8 - 0.2f, 1e-3) << "hung 0.2 under the ceiling";
    EXPECT_TRUE(bat->physicsCollider->isTrigger()) << "a sleeping bat is not solid";
    Frames(120);
    EXPECT_FALSE(bat->isAwaken);
    EXPECT_NEAR(bat->transform()->position().y, 7.8f, 1e-3) << "and it does not fall";

    // A knife that lands anywhere wakes it while the knight is near.
    Throw({-5, 1, 0}, {-19, 1, 0});
    ASSERT_GE(FramesUntil([&] { return bat->isAwaken; }, 120), 0);
    EXPECT_FALSE(bat->physicsCollider->isTrigger());
    const int hearts = knight->hearts();
    ASSERT_GE(FramesUntil([&] { return knight->hearts() < hearts; }, 600), 0) << "the bat flies at him and bites";
    EXPECT_LE(bat->physics->velocity().magnitude(), Bat::kMaxSpeed + 1e-3);

    EndProtection();
    Frames(30);
    const Ref<Bat> watched(bat);
    // Both points carry the same -0.25 offset, which keeps the throw level and slightly below the
    // bat's position.
    Throw(bat->transform()->position() + Vector3(-2.5f, -0.25f, 0), bat->transform()->position() + Vector3(0, -0.25f, 0));
    ASSERT_GE(FramesUntil([&] { return !watched || watched->isDead(); }, 40), 0);
    EXPECT_EQ(Kills(), 1);
}

TEST_F(EnemyKindsTest, ABoxChangeSendsABatBackToSleepButASpawnedOneStaysAwake) {
    Bat* bat = Enemy<Bat>("enemies/Bat", {6, 4, 0});
    Bat* spawned = Enemy<Bat>("enemies/Bat", {-6, 4, 0});
    spawned->OnSpawn({-6, 4});
    Frames(2);
    // Woken directly and given half a second to leave its place, so that the return to 7.8 below
    // is a real move.
    bat->Wake();
    Frames(30);
    // The event is raised for the same room, and the results are read without another frame: the
    // bat goes back to sleep within the call itself.
    Unit::CharacterMovedEvent(room);
    EXPECT_FALSE(bat->isAwaken);
    EXPECT_NEAR(bat->transform()->position().y, 7.8f, 1e-3);
    EXPECT_TRUE(spawned->isAwaken) << "a spawned bat never sleeps";
}

// ---- the void stone

TEST_F(EnemyKindsTest, AVoidStoneDriftsToTheKnightSlowsHimAndShattersWhenKilled) {
    VoidStone* stone = Enemy<VoidStone>("enemies/VoidStone", {6, 0.5f, 0});
    Frames(30);
    EXPECT_LT(stone->physics->velocity().x, -0.5f) << "it drifts towards the knight it sees";
    EXPECT_LE(stone->physics->velocity().magnitude(), VoidStone::kDrift + 0.05f);
    ASSERT_GE(FramesUntil([&] { return knight->isSlowed(); }, 600), 0) << "within 1.2 the knight is dragged";
    EXPECT_LT(Vector3::Distance(Centre(stone), Centre(knight)), VoidStone::kSlowReach + 0.1f);

    // The references are collected before the kill because the stone and its list go away with it.
    // They turn null when a shard is destroyed, which the later checks rely on.
    std::vector<Ref<GameObject>> shards;
    for (auto& s : stone->shards) shards.push_back(s.shard);
    stone->TakeDamage(99, stone->transform()->position() + Vector3(1, 0, 0), OrbElement::Empty);
    ASSERT_TRUE(stone->isDead());
    for (const Ref<GameObject>& r : shards) {
        GameObject* shard = r.get();
        ASSERT_NE(shard, nullptr);
        EXPECT_EQ(shard->transform()->parent(), nullptr);
        EXPECT_FLOAT_EQ(shard->GetComponent<Rigidbody2D>()->gravityScale(), 1);
        EXPECT_FALSE(shard->GetComponent<Collider2D>()->isTrigger());
        EXPECT_NE(shard->GetComponent<SelfDestroy>(), nullptr);
    }
    // A shard that ends up inside the rock goes at once; the others outlive the stone and fall.
    Frames(1);
    int left = 0;
    std::vector<float> heights;
    for (const Ref<GameObject>& r : shards) {
        // A shard that is already gone gets a 0 so that heights keeps the same indexes as shards.
        // That 0 is never compared, since the loop below skips null references.
        heights.push_back(r ? r->transform()->position().y : 0);
        if (r) left += IsInsideCurrentRoom(r->transform()->position()) ? 1 : 0;
    }
    EXPECT_GE(left, 2);
    Frames(59);
    for (std::size_t i = 0; i < shards.size(); ++i)
        if (shards[i]) {
            EXPECT_LT(shards[i]->transform()->position().y, heights[i]) << "the shards fall";
        }
    // Together with the 60 frames before, this is 260 frames, or about 4.3 s, comfortably past the
    // three seconds the shards last.
    Frames(200);
    for (const Ref<GameObject>& r : shards) EXPECT_FALSE(r) << "and are gone after three seconds";
}

// ---- the worm

TEST_F(EnemyKindsTest, AWormCrawlsUndergroundAtItsSpeedAndDiesAsAWholeFromAnySegment) {
    Worm* worm = Enemy<Worm>("enemies/Worm", {10, -7, 0});
    // This is an ASSERT because the code below indexes the first segment and takes the last, which
    // would be invalid on an empty list.
    ASSERT_EQ(worm->segments.size(), 6u);
    for (auto& s : worm->segments) EXPECT_EQ(s->transform()->parent(), nullptr) << "segments move in world space";
    Frames(20);
    EXPECT_NEAR(worm->headDirection().magnitude(), worm->motionSpeed, 1e-3) << "underground at its speed";
    const Vector2 toKnight = (Vector2(Centre(knight)) - Vector2(worm->transform()->position())).normalized();
    Frames(40);
    // The direction was fixed 40 frames earlier, so only a rough match is asked for: a dot product
    // above 0.3 means the heading is within about 72 degrees of it.
    EXPECT_GT(Vector2::Dot(worm->physics->velocity().normalized(), toKnight), 0.3f) << "turning towards the knight";
    // The chain follows the head.
    Segment* first = worm->segments[0].get();
    EXPECT_LT(Vector3::Distance(first->transform()->position(), worm->transform()->position()), 1.0f);

    Segment* tail = worm->segments.back().get();
    const int hearts = worm->hearts;
    tail->TakeDamage(1, tail->transform()->position());
    EXPECT_EQ(worm->hearts, hearts - 1) << "a segment hit hurts the worm";
    Frames(10);
    // The knife is created near the tail, but its trigger is called directly with the first
    // segment, so the result doesn't depend on its flight and shows that another segment passes
    // damage on too.
    Throw(tail->transform()->position() + Vector3(0, 3, 0), tail->transform()->position(), OrbElement::Earth)
        ->TriggerEnter(first->gameObject());
    EXPECT_TRUE(worm->isDead()) << "an earth knife deals three";
    EXPECT_EQ(Kills(), 1);
    Frames(1);
    for (const char* n : {"Segment1", "Segment6", "Worm"}) EXPECT_EQ(Count(n), 0) << n;
    EXPECT_EQ(Count("WormTailDebris"), 1);
    // One tail piece and five middle pieces account for the six segments.
    EXPECT_EQ(Count("WormMiddleDebris"), 5);
}

TEST_F(EnemyKindsTest, AWormLeapsIntoOpenAirAndBitesTheKnight) {
    Worm* worm = Enemy<Worm>("enemies/Worm", {4, -3, 0});
    const int hearts = knight->hearts();
    // The worm starts inside the floor, below the knight's level, and has fifteen seconds to come
    // up and reach him by itself.
    ASSERT_GE(FramesUntil([&] { return knight->hearts() < hearts; }, 900), 0);
    EXPECT_FALSE(worm->isDead());
}

TEST_F(EnemyKindsTest, EveryTemplateCullsAboveItsDifficultyAndTheEasiestLevelKeepsTheEasiest) {
    struct Case {
        const char* name;
        GeneratorDifficulty lowest;
    } cases[] = {{"enemies/Archer", GeneratorDifficulty::Easy},    {"enemies/Bat", GeneratorDifficulty::Easy},
                 {"enemies/Spellbinder", GeneratorDifficulty::Average}, {"enemies/Ghost", GeneratorDifficulty::Hard},
                 {"enemies/Worm", GeneratorDifficulty::Hard},     {"enemies/VoidStone", GeneratorDifficulty::Mythical}};
    for (const Case& c : cases) {
        Unit* kept = Enemy<Unit>(c.name, {0, 4, 0});
        Unit* culled = Enemy<Unit>(c.name, {2, 4, 0});
        kept->OnGenerate(c.lowest);
        EXPECT_FALSE(kept->gameObject()->IsDestroyRequested()) << c.name;
        // Easy has no lower difficulty to step down to, so for those kinds only the keeping half
        // is checked and the second unit simply stays.
        if (c.lowest != GeneratorDifficulty::Easy) {
            culled->OnGenerate(static_cast<GeneratorDifficulty>(static_cast<int>(c.lowest) - 1));
            EXPECT_TRUE(culled->gameObject()->IsDestroyRequested()) << c.name;
        }
    }
    Frames(1);
    // Two worms were spawned and one was culled, so exactly one first segment may remain. The
    // frame before lets the removal finish.
    EXPECT_EQ(Count("Segment1"), 1) << "a culled worm takes its segments with it";
}

}  // namespace
