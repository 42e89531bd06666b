// The bosses fought by the bot in the real game, as a player would: a well-equipped knight who can be hurt, from
// the gate to the reward (or back through the gate after a lost heart), and the reset a lost heart brings.
#include <set>

#include "BossFightScenario.h"
#include "audio/MusicManager.h"
#include "game/flow/Profiler.h"

namespace bosstest {
namespace {

struct Fight {
    const char* room;
    const char* tag;
    Vector3 (*aim)(Boss*);
    float seconds;
    void (*reach)(Boss*, std::vector<Threat>&) = nullptr;  // what the bot keeps away from beyond the hazards
    bool (BossFightTest::*tactic)(Boss*) = nullptr;          // how it meets an attack that dodging does not answer
    float foresight = 0.8f;                                  // how far ahead it looks at what comes, in seconds
    float keepAway = 4.0f;                                   // the throwing distance it keeps
    std::size_t phases = 3;                                  // the phases a won fight shows at least
};

void PrintTo(const Fight& f, std::ostream* os) { *os << f.tag; }

class BossFightsTest : public BossFightTest, public ::testing::WithParamInterface<Fight> {};

int PhaseOf(Boss* b) {
    if (auto* k = dynamic_cast<CorruptedKing*>(b)) return k->currentPhase();
    if (auto* s = dynamic_cast<ScarletShadow*>(b)) return s->runningPhase();
    if (auto* p = dynamic_cast<PhantomParadox*>(b)) return p->currentPhase() * 10 + p->ActiveCount();
    if (auto* c = dynamic_cast<CursedShell*>(b)) return c->currentPhase();
    return 0;
}

TEST_P(BossFightsTest, TheKnightsLostHeartResetsTheFight) {
    const Fight& f = GetParam();
    ASSERT_NE(EnterBossRoom(f.room), nullptr);
    ASSERT_TRUE(WalkIntoArena());
    const int hearts = knight->hearts();
    // The knight walks to the middle of the arena and stands there (tapping the dialogue away) until the boss
    // hurts him.
    const float middle = room->GetPosition(0).x;
    HoldUntil(Key::D, [&] { return At().x >= middle - 1; }, 600);
    bool hurt = false;
    for (int i = 0; i < 60 * 120 && !(hurt = knight->hearts() < hearts); ++i) {
        if (UIDialogs::isVisible()) {
            BotStep(Vector3());
        } else {
            ReleaseAll();  // the tap that closed the dialogue is let go
            Frames(1);
        }
    }
    ReleaseAll();
    ASSERT_TRUE(hurt);
    EXPECT_EQ(Boss::currentBoss.get(), nullptr);
    Frames(2);
    EXPECT_TRUE(World::Get().FindObjectsOfType<Boss>().empty()) << "the boss is gone with its routines";
    EXPECT_TRUE(GatesOpen());
    EXPECT_FALSE(room->isFightStarted());
    EXPECT_EQ(MusicManager::musicName(), "Level");
    Frames(120);  // nothing of the old fight comes back
    EXPECT_EQ(Boss::currentBoss.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossFightsTest,
                         ::testing::Values(Fight{"rooms/BossKing", "CorruptedKing", AimAtCorruptedKing, 400},
                                           Fight{"rooms/BossScarlet", "ScarletShadow", AimAtScarletShadow, 300},
                                           Fight{"rooms/BossPhantom", "PhantomParadox", AimAtPhantomParadox, 400}),
                         [](const auto& info) { return std::string(info.param.tag); });


// The same fights played as a player would: a well-equipped knight who can be hurt, who dodges what the boss
// throws and walks back through the gate after a lost heart.
class PlayedFightsTest : public BossFightTest, public ::testing::WithParamInterface<Fight> {};

TEST_P(PlayedFightsTest, AKnightWhoCanBeHurtWinsWithinAFewAttempts) {
    const Fight& f = GetParam();
    extraThreats_ = f.reach;
    foresight_ = f.foresight;
    keepAway_ = f.keepAway;
    ASSERT_NE(EnterBossRoom(f.room, Equipped()), nullptr);
    ASSERT_TRUE(LightHallBrazier()) << "a fire knife lights the hall's brazier";
    const int gold = knight->gold() + CoinsLying();
    std::set<int> phases;
    bool shut = false;
    std::string music;
    const int won = WinFightAsPlayer(f.aim, f.seconds, 5, [&](Boss* b) {
        phases.insert(PhaseOf(b));
        shut = shut || !GatesOpen();
        if (music.empty()) music = MusicManager::musicName();
    }, f.tactic);
    ASSERT_GT(won, 0) << "won within five attempts (hearts lost: " << lostHearts_ << ")";
    EXPECT_GE(phases.size(), f.phases) << "the fight went through its phases";
    EXPECT_TRUE(shut) << "the gates shut behind the knight";
    EXPECT_EQ(music, f.tag) << "the boss's own tune";
    Frames(2);
    EXPECT_EQ(Boss::currentBoss.get(), nullptr);
    EXPECT_TRUE(GatesOpen());
    EXPECT_EQ(knight->gold() + CoinsLying() - gold, 350);
    EXPECT_EQ(Profiler::GetCharacterInt(f.tag, -1), GameRules::currentLevelID());
    EXPECT_EQ(MusicManager::musicName(), "Level");
}

INSTANTIATE_TEST_SUITE_P(Bosses, PlayedFightsTest,
                         // A strong knight may beat the King before his middle phase shows.
                         ::testing::Values(Fight{"rooms/BossKing", "CorruptedKing", AimAtCorruptedKing, 400,
                                                 nullptr, nullptr, 0.8f, 4.0f, 2},
                                           Fight{"rooms/BossScarlet", "ScarletShadow", AimAtScarletShadow, 300,
                                                 ScarletSwordReach, &BossFightTest::ScarletHuntStep},
                                           Fight{"rooms/BossPhantom", "PhantomParadox", AimAtPhantomParadox, 400,
                                                 PhantomBulletFans, nullptr, 3.0f, 2.0f},
                                           Fight{"rooms/BossShell", "CursedShell", AimAtCursedShell, 300, nullptr,
                                                 nullptr, 0.8f, 4.0f, 4}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
}  // namespace bosstest
