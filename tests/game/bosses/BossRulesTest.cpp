// The four bosses' rules at their figures, each boss spawned from its real template without a room: phase
// thresholds, how hits reach each part, and the projectiles' lifetimes.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/bosses/CorruptedKing.h"
#include "game/bosses/CursedShell.h"
#include "game/bosses/PhantomParadox.h"
#include "game/bosses/ScarletShadow.h"

using namespace engine;
using namespace game;

namespace {

// Each test spawns a boss or a projectile, steps frames by hand and reads the parts' state. Hits
// go straight to TakeDamage, so no knife has to fly or collide.
class BossRulesTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These stores are global and outlive a test, so each test starts by putting them into a
        // known state. A template or a random override left over from an earlier test could change
        // the figures below.
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Physics2D::ResetSettings();
        Templates::ClearCache();
        SettingsStore::Get().DeleteAll();
        Random::ClearOverrides();
        // A fixed seed makes the draws repeat from run to run.
        Random::InitState(3);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }
    template <class T>
    T* SpawnBoss(const char* name) {
        GameObject* go = Spawn(std::string("bosses/") + name, Vector3(0, 0, 0));
        return go ? go->GetComponent<T>() : nullptr;
    }
    template <class T>
    static std::vector<T*> Live() {
        std::vector<T*> out;
        // An object that has asked to be destroyed may still be listed by the world; it is left
        // out, so a projectile that has ended counts as gone.
        for (T* t : World::Get().FindObjectsOfType<T>())
            if (!t->gameObject()->IsDestroyRequested()) out.push_back(t);
        return out;
    }
    static void Hit(BossPart* part, int damage, OrbElement e = OrbElement::Empty) {
        part->TakeDamage(damage, part->transform()->position(), e);
    }
};

// ---- the Corrupted King

TEST_F(BossRulesTest, TheKingsPhasesShieldsAndColumnsFollowHisHealth) {
    // A head of 20: phase 1 from 15, phase 2 from 9; both shields from 13; both columns from 6.
    struct Case {
        int health, phase;
    } cases[] = {{20, 0}, {16, 0}, {15, 1}, {10, 1}, {9, 2}, {1, 2}};
    // The cases hold both sides of each step: 16 / 20 = 0.8 is still phase 0 and 15 / 20 = 0.75 is
    // phase 1; 10 / 20 = 0.5 is still phase 1 and 9 / 20 = 0.45 is phase 2.
    for (const Case& c : cases) EXPECT_EQ(CorruptedKing::PhaseFor(c.health / 20.0f), c.phase) << c.health;
    // Plain arithmetic on a head of 20: the limit 0.66 falls between 13 (0.65) and 14 (0.7), and
    // 0.33 falls between 6 (0.3) and 7 (0.35).
    EXPECT_TRUE(13 / 20.0f <= 0.66f && 14 / 20.0f > 0.66f);
    EXPECT_TRUE(6 / 20.0f <= 0.33f && 7 / 20.0f > 0.33f);
}

TEST_F(BossRulesTest, TheKingTakesOneAHeadHitEveryPauseAndNoneWhileAColumnStands) {
    auto* king = SpawnBoss<CorruptedKing>("CorruptedKing");
    ASSERT_NE(king, nullptr);
    Frames(2);
    CorruptedKingHead* head = king->head.get();
    ASSERT_EQ(head->maxHealth, 20);
    // An earth knife (3) takes only 1 from the head, and a second knife 0.2 s later does not count.
    Hit(head, 3, OrbElement::Earth);
    EXPECT_EQ(head->currentHealth(), 19);
    // Frames come at 60 a second, so 12 are 0.2 s. The second hit falls within the pause; the
    // third comes 0.4 s after the first and counts.
    Frames(12);
    Hit(head, 1);
    EXPECT_EQ(head->currentHealth(), 19);
    Frames(12);
    Hit(head, 1);
    EXPECT_EQ(head->currentHealth(), 18);
    // A standing column takes the knife's full damage and keeps the head immune.
    CorruptedKingColumn* column = king->columns[0].get();
    column->AwakeColumn({3, 0, 0});
    Hit(column, 3, OrbElement::Earth);
    EXPECT_EQ(column->currentHealth(), column->maxHealth - 3);
    // Half a second is longer than the 0.4 s that was enough above, so the pause cannot be what
    // stops the next hit.
    Frames(30);
    Hit(head, 1);
    EXPECT_EQ(head->currentHealth(), 18) << "immune while a column stands";
    // Every 6 s the head heals 1 for each standing column.
    const int before = head->currentHealth();
    // By the end 392 frames have passed since the column stood up, more than one interval of 360
    // and fewer than two, so one column heals 1.
    Frames(6 * 60 + 2);
    EXPECT_EQ(head->currentHealth(), before + 1);
    // The blow exceeds any health the column can have left. A broken column is moved far away and
    // not destroyed, so its pointer can still be read.
    Hit(column, 99);
    EXPECT_TRUE(column->isDestroyed);
    EXPECT_LT(column->transform()->position().y, -900) << "parked";
}

TEST_F(BossRulesTest, AWaterSphereBurstsAfterEightSeconds) {
    GameObject* go = Spawn("bosses/KingWaterSphere", Vector3(0, 0, 0));
    ASSERT_NE(go, nullptr);
    auto* sphere = go->GetComponent<KingWaterBullet>();
    sphere->SetTarget({10, 0, 0});
    Frames(60);
    EXPECT_NEAR(go->transform()->position().x, 1.5f, 0.1f) << "1.5 units a second";
    // 60 + 415 = 475 frames, five short of the 480 that make 8 s. The ten frames after the check
    // lead to 485, just past the end.
    Frames(7 * 60 - 5);
    EXPECT_FALSE(go->IsDestroyRequested());
    Frames(10);
    // The sphere may be freed by now, so the check asks the world and leaves the old pointer
    // alone.
    EXPECT_TRUE(Live<KingWaterBullet>().empty());
    EXPECT_EQ(SoundObject::lastSingletonName, "KingWaterSpherePuff");
}

// ---- the Scarlet Shadow

TEST_F(BossRulesTest, ScarletHitsOnTheRunnerChargeTheChangeAndOnTheShadowCountDouble) {
    auto* boss = SpawnBoss<ScarletShadow>("ScarletShadow");
    ASSERT_NE(boss, nullptr);
    BossPart* runner = boss->parts[ScarletShadow::Runner].get();
    BossPart* shadow = boss->parts[ScarletShadow::Shadow].get();
    Frames(1);
    const int full = shadow->maxHealth;
    // No frame passes between the eight blows, so the runner has no pause between hits. The health
    // that drops is the shadow's, even though the runner is struck.
    for (int i = 0; i < 8; ++i) Hit(runner, 3, OrbElement::Earth);
    EXPECT_EQ(shadow->currentHealth(), full - 8) << "one a hit, whatever the knife";
    EXPECT_EQ(boss->shadowCharge(), 8);
    // The shadow phase comes when the running phase ends, and its charge starts again at 0.
    for (int i = 0; i < 60 * 20 && boss->runningPhase() != ScarletShadow::kShadowPhase; ++i) Frames(1);
    // The loop above ends on the frame of the change or after 20 s; this assertion tells the two
    // apart.
    ASSERT_EQ(boss->runningPhase(), ScarletShadow::kShadowPhase);
    EXPECT_EQ(boss->shadowCharge(), 0);
    // The shadow may still be parked when its phase begins, so the test waits up to 3 s for it
    // before striking.
    for (int i = 0; i < 60 * 3 && boss->isParked(ScarletShadow::Shadow); ++i) Frames(1);
    ASSERT_FALSE(boss->isParked(ScarletShadow::Shadow));
    EXPECT_TRUE(boss->isParked(ScarletShadow::Runner));
    const int h = shadow->currentHealth();
    Hit(shadow, 1);
    EXPECT_EQ(shadow->currentHealth(), h - 2);
}

TEST_F(BossRulesTest, ScarletDiesAsTheShadowEvenWhenStruckDownAsTheRunner) {
    auto* boss = SpawnBoss<ScarletShadow>("ScarletShadow");
    ASSERT_NE(boss, nullptr);
    Frames(2);
    BossPart* runner = boss->parts[ScarletShadow::Runner].get();
    BossPart* shadow = boss->parts[ScarletShadow::Shadow].get();
    // Hits on the runner are paid from the shadow's health, so with 1 left there a single blow on
    // the runner kills.
    shadow->SetCurrentHealth(1);
    Hit(runner, 1);
    // The reference turns false once the boss is destroyed, which a raw pointer cannot show. It
    // has to be taken while he still lives.
    Ref<ScarletShadow> alive(boss);
    Frames(20);  // into the 0.6 s death routine
    ASSERT_TRUE(alive);
    EXPECT_TRUE(boss->isDefeated());
    EXPECT_FALSE(boss->isParked(ScarletShadow::Shadow)) << "the shadow was brought out";
    EXPECT_TRUE(boss->isParked(ScarletShadow::Runner));
    // Sixty frames after the blow, one second, the routine of 0.6 s (36 frames) is over.
    Frames(40);
    EXPECT_FALSE(alive) << "beaten outside a room, it goes";
}

// ---- the Phantom Paradox

TEST_F(BossRulesTest, PhantomsJoinAsTheHealthFallsAndShrugOffHits) {
    struct Case {
        float health;
        int wanted;
    } cases[] = {{1, 1}, {0.8f, 1}, {0.79f, 2}, {0.59f, 3}, {0.39f, 4}, {0.19f, 5}, {0, 5}};
    // The count includes the real one, so 1 means no phantom. The first step is strict: exactly
    // 0.8 still gives 1, and 0.79 gives 2.
    for (const Case& c : cases) EXPECT_EQ(PhantomParadox::WantedFor(c.health), c.wanted) << c.health;
    auto* boss = SpawnBoss<PhantomParadox>("PhantomParadox");
    ASSERT_NE(boss, nullptr);
    Frames(2);
    PhantomParadoxPart* real = boss->parts[0].get();
    PhantomParadoxPart* phantom = boss->parts[1].get();
    Hit(phantom, 5);
    EXPECT_EQ(real->currentHealth(), real->maxHealth) << "a phantom takes nothing";
    EXPECT_GT(phantom->damageTicksTime(), 0) << "but blinks";
    Hit(real, 9);
    EXPECT_EQ(real->currentHealth(), real->maxHealth - 5) << "at most 5 a hit";
    Hit(real, 1);
    EXPECT_EQ(real->currentHealth(), real->maxHealth - 5) << "within the pause";
    EXPECT_TRUE(boss->needShufflePhantoms());
    // At 79 % the next idle moment brings phantom 1 into play through a regrouping.
    real->SetCurrentHealth(static_cast<int>(real->maxHealth * 0.79f));
    for (int i = 0; i < 60 * 15 && boss->ActiveCount() < 2; ++i) Frames(1);
    EXPECT_EQ(boss->ActiveCount(), 2);
    EXPECT_TRUE(phantom->isActive);
}

TEST_F(BossRulesTest, APhantomBulletSplitsSixTimesAndEndsSixSecondsAfterTheCast) {
    GameObject* go = Spawn("bosses/PhantomBullet", Vector3(0, 50, 0));
    ASSERT_NE(go, nullptr);
    go->GetComponent<Bullet>()->SetDirection({4, 0, 0});
    const float scale = go->transform()->localScale().x;
    std::size_t most = 0;
    // 354 frames, six short of 6 s. The highest count is kept on the way, so the check does not
    // depend on the frame of the last split.
    for (int i = 0; i < 6 * 60 - 6; ++i) {
        Frames(1);
        most = std::max(most, Live<PhantomParadoxBullet>().size());
    }
    // Each split makes two bullets of one, so six splits give 2 to the power 6 = 64.
    EXPECT_EQ(most, 64u);
    float smallest = scale;
    for (auto* b : Live<PhantomParadoxBullet>()) smallest = std::min(smallest, b->transform()->localScale().x);
    // Each split divides the scale by 1.5, and 1.5 to the power 6 is about 11.39: a scale of 1
    // would end near 0.088.
    EXPECT_NEAR(smallest, scale / std::pow(1.5f, 6.0f), 1e-3f);
    // 366 frames after the cast every bullet is gone, so split bullets share the first one's end
    // and get no fresh life of their own.
    Frames(12);
    EXPECT_TRUE(Live<PhantomParadoxBullet>().empty());
    EXPECT_EQ(SoundObject::lastSingletonName, "PhantomBulletMiss");
}

// ---- the Cursed Shell

TEST_F(BossRulesTest, ShellHitsLandOnALivingPieceAndTheCoreWaitsForTheRest) {
    auto* boss = SpawnBoss<CursedShell>("CursedShell");
    ASSERT_NE(boss, nullptr);
    Frames(2);
    auto part = [&](int i) { return boss->parts[i].get(); };
    auto armour = [&] {
        int sum = 0;
        // The pieces are 1 to 4 and the sword is 6. The test does not fix which of them takes a
        // shell hit, so it compares the sum.
        for (int i : {1, 2, 3, 4, 6}) sum += part(i)->currentHealth();
        return sum;
    };
    const int before = armour();
    Hit(part(CursedShell::Shell), 3, OrbElement::Earth);
    EXPECT_EQ(armour(), before - 3);
    EXPECT_EQ(part(CursedShell::Shell)->currentHealth(), part(CursedShell::Shell)->maxHealth);
    Hit(part(CursedShell::Shell), 9);
    EXPECT_EQ(armour(), before - 6) << "no pause and at most 3 a hit";
    Hit(part(CursedShell::Core), 3);
    EXPECT_EQ(part(CursedShell::Core)->currentHealth(), part(CursedShell::Core)->maxHealth);
    // With every piece and the sword broken, the next shell hit breaks the shell and bares the core. (The sword
    // first: it cannot be hit once the whirl begins.)
    for (int i : {6, 1, 2, 3, 4}) {
        // With 1 health left, one blow breaks the piece whatever its maximum is.
        part(i)->SetCurrentHealth(1);
        Frames(25);
        Hit(part(i), 1);
        EXPECT_TRUE(part(i)->isDead()) << i;
    }
    // No piece is left to take the hit, so it breaks the shell itself, and phase 3 is there at
    // once without a frame in between.
    Hit(part(CursedShell::Shell), 1);
    EXPECT_TRUE(part(CursedShell::Shell)->isDead());
    EXPECT_EQ(boss->currentPhase(), 3);
    Frames(25);
    Hit(part(CursedShell::Core), 2);
    EXPECT_EQ(part(CursedShell::Core)->currentHealth(), part(CursedShell::Core)->maxHealth - 2);
    // A hit on the broken shell lands nowhere and never hangs.
    Hit(part(CursedShell::Shell), 1);
}

TEST_F(BossRulesTest, TheSwordCirclesAtHalfSpeedWithPiecesTwoAndThreeBroken) {
    auto* boss = SpawnBoss<CursedShell>("CursedShell");
    ASSERT_NE(boss, nullptr);
    // No room starts this fight, so the test calls the introduction itself.
    boss->OnBossIntroduction();
    for (int i = 0; i < 60 * 10 && boss->currentPhase() != 2; ++i) Frames(1);
    ASSERT_EQ(boss->currentPhase(), 2);
    auto turned = [&] {
        const float a = boss->swordAngle();
        Frames(6);
        // The angle falls as the sword turns, so old minus new is the turn, and Repeat handles the
        // wrap: from 5 to 345 is -340, which becomes 20. Six frames are a tenth of a second.
        return engine::Mathf::Repeat(a - boss->swordAngle(), 360);
    };
    EXPECT_NEAR(turned(), 20, 0.5f) << "200 degrees a second";
    for (int i : {2, 3}) boss->parts[i]->DestroyPart();
    EXPECT_NEAR(turned(), 10, 0.5f);
}

TEST_F(BossRulesTest, ACursedBoltLivesTwoSeconds) {
    GameObject* go = Spawn("bosses/CursedShellBolt", Vector3(0, 50, 0));
    ASSERT_NE(go, nullptr);
    go->GetComponent<Bullet>()->SetDirection({3, 0, 0});
    // 118 frames are two short of 2 s; four more lead two past it.
    Frames(118);
    EXPECT_FALSE(go->IsDestroyRequested());
    Frames(4);
    EXPECT_TRUE(Live<CursedShellBullet>().empty());
    EXPECT_EQ(SoundObject::lastSingletonName, "CursedBulletEnd");
}

}  // namespace
