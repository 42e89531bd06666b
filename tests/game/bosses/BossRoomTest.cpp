// The boss framework on its own: parts, the room's fight from the gate to the reward or the reset, the gates and
// the health bar, with a plain boss.
#include <gtest/gtest.h>

#include "BossTestKit.h"
#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fx/SmartAnimator.h"
#include "game/bosses/BossRoom.h"
#include "game/bosses/UIBossHealth.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/world/Interactable.h"

namespace testutil {
// Current() casts the boss spawned from the StubBoss template to this type, so the tests depend on
// that template carrying this component.
BRAZIER_REGISTER_COMPONENT(FullDamageBoss)
}

using namespace engine;
using namespace game;

namespace {

// Counts the switches it gets.
class Mechanism : public Interactable {
    BRAZIER_COMPONENT(Mechanism)
public:
    // Kept in order, so a test can tell the false sent when the boss unlocks from the true sent by
    // a reset.
    std::vector<bool> toggles;
    void OnToggle(bool t) override { toggles.push_back(t); }
};

// A part with no boss behind it that overrides nothing: the base boss ignores every hit.
class BareBoss : public Boss {
    BRAZIER_COMPONENT(BareBoss)
};

// The room, gates and mechanism are built in code by Room(), while the boss comes from a template.
// Tests then enter a gate by calling OnCharacterTrigger and count frames, at 60 a second, to reach
// a given moment of the fight.
class BossRoomTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Assets::SetOverlay(BRAZIER_SOURCE_DIR "/tests/fixtures/bosses");
        // Templates cached by an earlier test could come from other asset folders, so the cache is
        // emptied once the root and the overlay are set.
        Templates::ClearCache();
        SettingsStore::Get().DeleteAll();
    }
    // The base teardown comes first. The folders are then put back and the cache emptied, so that
    // no fixture template reaches the next test.
    void TearDown() override {
        EngineTest::TearDown();
        Assets::SetOverlay("");
        Assets::SetRoot("");
        Templates::ClearCache();
    }

    BossRoomGate* Gate(const char* name, BossRoom* room) {
        GameObject* g = GameObject::Create(name);
        auto* box = g->AddComponent<BoxCollider2D>();
        auto* anim = g->AddComponent<SmartAnimator>();
        auto* gate = g->AddComponent<BossRoomGate>();
        // In a gate, isShutdown means open: GatesOpen expects it true with the collider off,
        // GatesClosed expects it false with the collider on.
        gate->isShutdown = true;
        gate->gateCollider = box;
        gate->gateAnimator = anim;
        gate->parentBossRoom = room;
        // Called by hand once the collider, animator and room are assigned.
        gate->OnAwake();
        return gate;
    }
    // A room with two gates, one mechanism and three points, created `settle` seconds before the test goes on.
    BossRoom* Room(const char* boss = "bosses/StubBoss", float settle = 3.5f) {
        GameObject* go = GameObject::Create("BossRoom");
        room = go->AddComponent<BossRoom>();
        room->bossTag = "StubBoss";
        room->bossPreff = boss;
        for (int i = 0; i < 3; ++i) {
            GameObject* p = GameObject::Create("Point", go->transform());
            // The points lie at (0, 10), (1, 11) and (2, 12). The middle one is where the boss
            // wakes, hence the (1, 11, 0) expected later.
            p->transform()->SetPosition({float(i), 10.0f + i, 0});
            room->roomPoints.emplace_back(p);
        }
        room->bossAwakePoint = room->roomPoints[1];
        gateA = Gate("GateA", room);
        gateB = Gate("GateB", room);
        room->roomGates = {gateA, gateB};
        mechanism = GameObject::Create("Mechanism")->AddComponent<Mechanism>();
        room->toggleList = {mechanism};
        // The default 3.5 seconds make 210 frames, enough for a new gate to accept an entry; the
        // lost-heart test shows that 2.5 seconds after an entry is too soon.
        Frames(static_cast<int>(settle * 60));
        return room;
    }
    // Null both when there is no current boss and when it is of another type.
    static testutil::FullDamageBoss* Current() { return dynamic_cast<testutil::FullDamageBoss*>(Boss::currentBoss.get()); }
    // This is not the opposite of GatesOpen: if the two gates disagree, both functions return
    // false.
    bool GatesClosed() const { return !gateA->isShutdown && !gateB->isShutdown && gateA->gateCollider->enabled(); }
    bool GatesOpen() const { return gateA->isShutdown && gateB->isShutdown && !gateB->gateCollider->enabled(); }

    // These stay null until Room() runs, so a test must call it before using the gates or the
    // mechanism.
    BossRoom* room = nullptr;
    BossRoomGate *gateA = nullptr, *gateB = nullptr;
    Mechanism* mechanism = nullptr;
};

TEST_F(BossRoomTest, APartClampsItsHealthAndDiesOnce) {
    // The part has 5 health, so a hit of 8 must stop at 0 and not reach -3.
    BossPart* part = testutil::PartOfFullDamageBoss(5);
    part->TakeDamage(8, {}, OrbElement::Empty);
    EXPECT_EQ(part->currentHealth(), 0);
    EXPECT_TRUE(part->isDead());
    part->SetCurrentHealth(4);
    EXPECT_EQ(part->currentHealth(), 0) << "a dead part reads 0 whatever is written";
    EXPECT_GT(part->damageTicksTime(), 0);

    // A second, living part is needed here because a dead one reads 0 for any value. Its health is
    // held between 0 and 5: 99 becomes 5 and -3 becomes 0.
    BossPart* alive = testutil::PartOfFullDamageBoss(5);
    alive->SetCurrentHealth(99);
    EXPECT_EQ(alive->currentHealth(), 5);
    alive->SetCurrentHealth(-3);
    EXPECT_EQ(alive->currentHealth(), 0);

    // A boss that takes no hits in its own way is invulnerable.
    auto* bare = GameObject::Create("Bare")->AddComponent<BareBoss>();
    auto* shell = GameObject::Create("Shell", bare->transform())->AddComponent<BossPart>();
    shell->boss = bare;
    shell->maxHealth = 5;
    // Awake is called by hand after the boss and the maximum are set; the part then stands at its
    // full 5, which the hit of 3 must leave unchanged.
    shell->Awake();
    shell->TakeDamage(3, {}, OrbElement::Earth);
    EXPECT_EQ(shell->currentHealth(), 5);
}

TEST_F(BossRoomTest, TheRewardComesInChunksOfSeventyFive) {
    struct Case {
        // 350 is four chunks of 75 and a rest of 50. An exact multiple leaves no empty last chunk,
        // and no gold gives an empty list.
        int gold;
        std::vector<int> chunks;
    } cases[] = {{350, {75, 75, 75, 75, 50}}, {75, {75}}, {150, {75, 75}}, {0, {}}, {76, {75, 1}}};
    for (const Case& c : cases) EXPECT_EQ(BossRoom::RewardChunks(c.gold), c.chunks) << c.gold;
}

TEST_F(BossRoomTest, PointsOutsideTheListAreTheOrigin) {
    Room();
    EXPECT_EQ(room->GetPosition(2), Vector3(2, 12, 0));
    // The valid indexes are 0 to 2; one step past either end gives the origin.
    EXPECT_EQ(room->GetPosition(-1), Vector3());
    EXPECT_EQ(room->GetPosition(3), Vector3());
}

TEST_F(BossRoomTest, AGateStartsTheFightWhichUnlocksAfterTheIntroduction) {
    Room();
    gateA->OnCharacterTrigger();
    // The introduction runs from the moment of entry, but the boss appears only later, within the
    // next 33 frames.
    EXPECT_TRUE(room->isIntroductionRunning());
    EXPECT_EQ(Current(), nullptr);
    Frames(33);  // 0.55 s
    testutil::FullDamageBoss* boss = Current();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->parentBossRoom.get(), room);
    EXPECT_EQ(boss->transform()->position(), Vector3(1, 11, 0));
    EXPECT_TRUE(boss->isLocked());
    EXPECT_TRUE(GatesClosed());
    // The mechanism is switched only when the boss unlocks, not when the gates shut.
    EXPECT_TRUE(mechanism->toggles.empty());
    // Entering again while the fight runs does nothing.
    gateB->OnCharacterTrigger();
    Frames(60);
    // Had the second entry been accepted, this count would have grown. The boss is still locked at
    // frame 93, about 1.55 seconds in.
    EXPECT_EQ(boss->introductions, 1);
    EXPECT_TRUE(boss->isLocked());
    // This reaches frame 133, about 2.2 seconds in, by which time the introduction is over.
    Frames(40);
    EXPECT_FALSE(boss->isLocked());
    EXPECT_EQ(mechanism->toggles, std::vector<bool>{false});
    EXPECT_EQ(Current(), boss);
}

TEST_F(BossRoomTest, ALostHeartResetsTheRoomAndAGateStartsItAgainAfterItsDelay) {
    Room();
    gateA->OnCharacterTrigger();
    // 2.5 seconds is past the introduction, so the mechanism has already had its false and the
    // reset adds a true.
    Frames(150);
    Boss* first = Boss::currentBoss.get();
    ASSERT_NE(first, nullptr);
    first->OnCharacterDefeat();
    EXPECT_EQ(Boss::currentBoss.get(), nullptr);
    EXPECT_TRUE(GatesOpen());
    EXPECT_EQ(mechanism->toggles, (std::vector<bool>{false, true}));
    // The current boss is cleared at once, but its object leaves the world only with the next
    // frame.
    Frames(1);
    EXPECT_TRUE(World::Get().FindObjectsOfType<testutil::FullDamageBoss>().empty()) << "the boss is gone";
    gateA->OnCharacterTrigger();  // 2.5 s after its last entry
    Frames(40);
    EXPECT_EQ(Boss::currentBoss.get(), nullptr);
    Frames(20);
    // Now 211 frames after the first entry, just over 3.5 seconds. The refused entry 60 frames ago
    // did not start the wait anew.
    gateA->OnCharacterTrigger();
    Frames(33);
    ASSERT_NE(Current(), nullptr) << "a new fight";
    EXPECT_TRUE(GatesClosed());
}

TEST_F(BossRoomTest, AResetDuringTheIntroductionEndsItsRoutine) {
    Room();
    gateA->OnCharacterTrigger();
    Frames(40);  // the boss exists, still locked
    ASSERT_NE(Current(), nullptr);
    Current()->OnCharacterDefeat();
    EXPECT_FALSE(room->isIntroductionRunning());
    // Each gate keeps its own wait: gate A was entered 40 frames ago and would refuse, while gate
    // B has not been used yet.
    gateB->OnCharacterTrigger();  // the other gate has waited long enough
    Frames(33);
    testutil::FullDamageBoss* second = Current();
    ASSERT_NE(second, nullptr);
    Frames(45);  // 1.3 s into the second introduction; the first one would have unlocked by now
    EXPECT_TRUE(second->isLocked());
    EXPECT_EQ(second->introductions, 1);
    Frames(60);
    EXPECT_FALSE(second->isLocked());
    // The reset sends true although the first fight never sent false. A single false after it
    // shows that only the second introduction reached its end.
    EXPECT_EQ(mechanism->toggles, (std::vector<bool>{true, false}));
}

TEST_F(BossRoomTest, TheDefeatOpensTheRoomStoresTheLevelAndHappensOnce) {
    Room();
    int fired = 0;
    room->OnBossDefeatedEvent.AddListener([&] { ++fired; });
    // The defeat stores this level number under the boss's tag, so 12 is read back below.
    GameRules::SetCurrentLevelData(12);
    gateA->OnCharacterTrigger();
    Frames(150);
    Boss* boss = Boss::currentBoss.get();
    ASSERT_NE(boss, nullptr);
    boss->OnDefeat();
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(room->isBossDefeated());
    EXPECT_EQ(Boss::currentBoss.get(), nullptr);
    EXPECT_TRUE(GatesOpen());
    EXPECT_EQ(Profiler::GetCharacterInt("StubBoss", -1), 12);
    room->OnBossDefeated();
    EXPECT_EQ(fired, 1) << "once only";
    // A beaten room never starts again.
    Frames(200);
    gateA->OnCharacterTrigger();
    Frames(60);
    EXPECT_EQ(Boss::currentBoss.get(), nullptr);
    // The level is held outside the fixture, so it is put back for the tests that follow.
    GameRules::SetCurrentLevelData(0);
}

TEST_F(BossRoomTest, ABeatenBossIgnoresTheKnightsLostHeart) {
    Room();
    gateA->OnCharacterTrigger();
    Frames(150);
    auto* boss = Current();
    ASSERT_NE(boss, nullptr);
    // Its death routine is under way: the defeat is set, the reward not yet paid.
    boss->MarkDefeated();
    boss->OnCharacterDefeat();
    // Without the defeat mark, the same call clears the current boss and opens the gates, as the
    // lost-heart test shows.
    EXPECT_EQ(Current(), boss);
    EXPECT_TRUE(GatesClosed());
}

TEST_F(BossRoomTest, ARoomWithoutABossNeverShuts) {
    // The capture is created before the gate is entered, since the message is logged during that
    // entry.
    testutil::LogCapture log;
    Room("bosses/NoSuchBoss");
    gateA->OnCharacterTrigger();
    EXPECT_TRUE(log.Contains("has no boss template"));
    Frames(60);
    EXPECT_EQ(Boss::currentBoss.get(), nullptr);
    EXPECT_TRUE(GatesOpen());
}

TEST_F(BossRoomTest, TheHealthBarFollowsTheBoss) {
    GameObject* bar = GameObject::Create("BossHealth");
    GameObject* panel = GameObject::Create("Panel", bar->transform());
    auto* health = bar->AddComponent<UIBossHealth>();
    health->mainPanel = panel;
    health->bossName = GameObject::Create("Name", panel->transform())->AddComponent<Text>();
    health->bossNameShadow = GameObject::Create("Shadow", panel->transform())->AddComponent<Text>();
    health->bossHealthFiller = GameObject::Create("Fill", panel->transform())->AddComponent<Image>();
    Spawn("system/Lexicon");
    Frames(1);
    // The panel was created active, so the bar itself must hide it while there is no boss.
    EXPECT_FALSE(panel->activeSelf());
    BossPart* part = testutil::PartOfFullDamageBoss(10);
    // The tag is set before the next frame because the bar looks up the name by it.
    part->boss->bossTag = "CorruptedKing";
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(health->bossName->text.empty());
    EXPECT_EQ(health->bossName->text, health->bossNameShadow->text);
    EXPECT_NE(health->bossName->text, "Enum.Bosses.CorruptedKing") << "a lexicon text";
    // The part has taken no hit, so 10 of 10 fills the bar completely.
    EXPECT_FLOAT_EQ(health->bossHealthFiller->fillAmount, 1);
    engine::Destroy(part->boss->gameObject());
    Frames(2);
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
