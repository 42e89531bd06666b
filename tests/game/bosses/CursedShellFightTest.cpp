// The Cursed Shell in the real game: a lost heart ends the fight, and the gate starts a fresh one.
#include "BossFightScenario.h"
#include "audio/MusicManager.h"
#include "game/bosses/BossPart.h"
#include "game/bosses/CursedShell.h"
#include "game/flow/Profiler.h"

namespace bosstest {
namespace {

class CursedShellFightTest : public BossFightTest {
protected:
    CursedShell* Shell() const { return dynamic_cast<CursedShell*>(Boss::currentBoss.get()); }
};

TEST_F(CursedShellFightTest, ALostHeartResetsTheFightAndTheGateStartsItAgain) {
    ASSERT_NE(EnterBossRoom("rooms/BossShell", Equipped(0)), nullptr);
    // The knight lights the hall's brazier with a fire knife: a lost heart brings him back beside the gate.
    ASSERT_TRUE(LightHallBrazier());
    ASSERT_TRUE(WalkIntoArena());
    const int hearts = knight->hearts();
    // The knight stands in the arena until the construct hurts him.
    bool hurt = false;
    for (int i = 0; i < 60 * 90 && !(hurt = knight->hearts() < hearts); ++i) {
        if (UIDialogs::isVisible()) {
            BotStep(Vector3());
        } else {
            ReleaseAll();  // the tap that closed the dialogue is let go
            Frames(1);
        }
    }
    ReleaseAll();
    ASSERT_TRUE(hurt);
    EXPECT_EQ(Boss::currentBoss.get(), nullptr) << "the fight ended with the lost heart";
    Frames(2);
    EXPECT_TRUE(World::Get().FindObjectsOfType<CursedShell>().empty());
    EXPECT_TRUE(GatesOpen());
    EXPECT_FALSE(room->isFightStarted());
    EXPECT_EQ(MusicManager::musicName(), "Level");
    WaitSlides();
    Frames(200);
    EXPECT_LT(At().x, GatePosition().x) << "back in the hall, at its brazier";
    // Back to the gate and through it: a new fight at full health.
    const float gateX = GatePosition().x;
    HoldUntil(At().x < gateX ? Key::D : Key::A, [&] { return room->isFightStarted(); }, 900);
    ASSERT_TRUE(room->isFightStarted());
    Frames(40);
    ASSERT_NE(Shell(), nullptr);
    EXPECT_FLOAT_EQ(Shell()->GetBossHealth(), 1);
}

}  // namespace
}  // namespace bosstest
