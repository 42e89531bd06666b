/*
 * Checks what the knight owns and what hits do to him: hearts, gold, shields, orbs, effects and
 * items, then the return to a brazier, the game-over panel, revival, giving up and victory. A test
 * changes his state, calls a method on him, and reads the result from him and from the places he
 * reports to, such as the profile, metrics, achievements, notices and sounds. A move to another
 * room happens in the middle of a screen sweep, so frames must be played before its result can be
 * checked. A hit also starts a protection window, which tests end by hand before the next hit.
 */
#include <cmath>

#include "EngineFixture.h"
#include "engine/LaunchOptions.h"
#include "KnightRig.h"
#include "engine/physics/Physics2D.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "fx/CameraManager.h"
#include "game/bosses/Boss.h"
#include "game/character/Character.h"
#include "game/character/InventoryManager.h"
#include "game/character/OrbElementHolder.h"
#include "game/enemies/Unit.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/flow/PositionsSaver.h"
#include "game/flow/Profiler.h"
#include "game/level/BoxExit.h"
#include "game/level/LevelBox.h"
#include "game/progression/AchievementsManager.h"
#include "game/world/BrazierCheckpoint.h"
#include "game/world/StoneOfLife.h"
#include "publisher/UtlisManager.h"
#include "ui/HudTestObjects.h"
#include "ui/UIBlackslides.h"
#include "ui/UILevelDeath.h"
#include "ui/UILevelEnd.h"
#include "ui/UIObtainingTitles.h"
#include "ui/UISplashTitle.h"
#include "game/progression/AchievementsFixture.h"

using namespace engine;
using namespace game;

namespace {

// Set as the current boss in the lost-heart test, it counts how often the knight's defeat is
// reported to him.
class CountingBoss : public Boss {
    BRAZIER_COMPONENT(CountingBoss)
public:
    int defeats = 0;
    void OnCharacterDefeat() override { ++defeats; }
};

// No test hands this unit to the knight or the room, so its count shows that a room move finds the
// units in the world by itself.
class CountingUnit : public Unit {
    BRAZIER_COMPONENT(CountingUnit)
public:
    int moves = 0;
    void OnCharacterMoved(LevelBox*) override { ++moves; }
};

// A knight in a level with a metrics counter, a camera, the game-over panel and a lit brazier in the start room.
class KnightTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/knight");
        Physics2D::LoadSettings(BRAZIER_SOURCE_DIR "/assets/physics.json");
        Templates::ClearCache();
        SettingsStore::Get().DeleteAll();
        testutil::InstallAchievements();
        Random::ClearOverrides();
        notices = hudtest::MakeNotices();
        slides = hudtest::MakeSlides();
        // This pointer is static, so a stone from an earlier test would otherwise still be set.
        StoneOfLife::currentStone = nullptr;
        // Lets the requested videos succeed, so the revival tests can be granted their hearts.
        engine::LaunchOptions::Get().hostAds = "success";
        PositionsSaver::Clear();

        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        GameMetrics::AwakeMetrics();
        camera = GameObject::Create("Camera")->AddComponent<CameraManager>();
        panel = GameObject::Create("GameOverUI");
        knight = testutil::MakePhysicsKnight({0, 0});
        knight->GameOverUI = panel;
        knight->outOfKnives = "Question";
        // The order matches the numbers in the save strings: Fire 1, Storm 2, Water 3, Earth 4,
        // King 5.
        for (const char* e : {"Fire", "Storm", "Water", "Earth", "King"})
            knight->orbsBase.emplace_back(std::string("orbs/Orb") + e);
        knight->Awake();  // the panel reference was set after creation
        brazier = MakeBrazier({4, 2}, 0);
        // The ledge is 1 high and centred at 1.5, so its top is at y = 2, where the brazier
        // stands. Without it a knight sent back here would fall to no floor.
        testutil::MakeSolid({4, 1.5f}, {2, 1}, "Ledge");  // the brazier stands on it
        // Lighting the brazier makes it the checkpoint to which a lost heart sends the knight.
        brazier->OnToggle(true);
        // The common start is 6 hearts, 100 gold and every spell at level 0, without orbs or
        // effects. Expected figures such as 110 gold after a gain of 10 build on it.
        Character::RespawnCharacter({1, 1, 0}, 6, 100, 0, 0, 0, "", "");
    }
    void TearDown() override {
        // An override may refer to local variables of the test that set it, and these are gone by
        // now, so it is dropped before anything else runs.
        Random::ClearOverrides();
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }
    // The brazier comes back unlit; a test that wants it as the checkpoint has to call OnToggle
    // itself.
    static BrazierCheckpoint* MakeBrazier(Vector3 at, int room) {
        GameObject* g = GameObject::Create("Brazier");
        g->transform()->SetPosition(at);
        auto* b = g->AddComponent<BrazierCheckpoint>();
        b->levelBoxID = room;
        return b;
    }
    // Ends the blink and hurt windows, as the knight's frames would.
    void EndProtection() {
        knight->damagedTime = 0;
        knight->immortalTime = 0;
        knight->stopMotionByTime = 0;
    }
    Vector3 KnightAt() const { return knight->transform()->position(); }
    // Plays frames until the running sweep has covered the screen and run its middle action.
    void RunSlideToMiddle() {
        ASSERT_TRUE(UIBlackslides::isSliding());
        // The middle action is emptied once it has run, which is what marks the covered screen.
        // The wait is bounded at 120 frames, or 2 s.
        for (int i = 0; i < 120 && slides->middleAction; ++i) Frames(1);
        ASSERT_FALSE(slides->middleAction) << "the middle action ran";
    }
    // The sweep's direction, read from where the panel entered (it moves from its start towards the centre).
    UIBlackslides::SlidingType SlideSeen() const {
        // The panel starts off centre on one axis only: a negative x means it came from the left,
        // a positive y from the top. At the centre both are 0 and the answer would be DownToTop,
        // so this has to be called right after the sweep starts.
        Vector2 p = slides->rectTransform->anchoredPosition;
        using Type = UIBlackslides::SlidingType;
        if (p.x != 0) return p.x < 0 ? Type::LeftToRight : Type::RightToLeft;
        return p.y > 0 ? Type::TopToDown : Type::DownToTop;
    }

    Character* knight = nullptr;
    CameraManager* camera = nullptr;
    GameObject* panel = nullptr;
    BrazierCheckpoint* brazier = nullptr;
    UIObtainingTitles* notices = nullptr;
    UIBlackslides* slides = nullptr;
};

TEST_F(KnightTest, SpellLevelsGiveKnivesShieldsReloadTimesAndJumps) {
    // The cases have to stay in rising order. A respawn only adds jump abilities, so a low level
    // after a high one would still show the high one's jumps.
    struct Case {
        int level;
        int knives;
        float reload;
        bool torch, twice, platform;
    } cases[] = {{0, 1, 4.0f, false, false, false},
                 {1, 2, 3.2f, true, false, false},
                 {2, 3, 2.0f, true, true, false},
                 {3, 4, 0.8f, true, true, true},
                 {7, 4, 0.8f, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // One level is used for knives, shields and jumps alike. The last case shows the cap:
        // level 7 behaves as level 3, with four knives.
        Character::RespawnCharacter({0, 0, 0}, 6, 0, c.level, c.level, c.level, "", "");
        EXPECT_EQ(knight->knivesLevel(), std::min(c.level, 3));
        EXPECT_EQ(knight->maxKnives(), c.knives);
        EXPECT_EQ(knight->curKnives(), c.knives);
        EXPECT_EQ(knight->immortals(), std::min(c.level, 3));
        EXPECT_FLOAT_EQ(knight->knifeReloadingTime(), c.reload);
        EXPECT_FLOAT_EQ(knight->knifeReloadingDelay, c.reload);
        EXPECT_EQ(knight->isTourchJumpEnabled, c.torch);
        EXPECT_EQ(knight->isDoubleJumpEnabled, c.twice);
        EXPECT_EQ(knight->isJumpPlatformEnabled, c.platform);
    }
    // Overlord comes back from the save after the first reload was set, so the first reload stays full.
    Character::RespawnCharacter({0, 0, 0}, 6, 0, 3, 0, 0, "", "6");
    EXPECT_TRUE(knight->HasStatusEffect(StatusEffect::Overlord));
    EXPECT_FLOAT_EQ(knight->knifeReloadingDelay, 0.8f);
    // Jump abilities are never taken back.
    Character::RespawnCharacter({0, 0, 0}, 6, 0, 0, 0, 0, "", "");
    EXPECT_TRUE(knight->isJumpPlatformEnabled);
}

TEST_F(KnightTest, HeartsAndGoldStayInTheirRanges) {
    // Both figures lie outside their ranges, and they are clamped, not refused: 9 hearts become 6
    // and -5 gold becomes 0.
    Character::RespawnCharacter({0, 0, 0}, 9, -5, 0, 0, 0, "", "");
    EXPECT_EQ(knight->hearts(), 6);
    EXPECT_EQ(knight->gold(), 0);
    knight->SetHearts(2);
    // From 2 hearts only 4 more fit, yet the achievement counts the 10 that were asked for.
    knight->ChangeHearts(10);
    EXPECT_EQ(knight->hearts(), 6);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::HeartOfGold, 0), 10) << "counted before the clamp";
    knight->ChangeHearts(-20);
    EXPECT_EQ(knight->hearts(), 0);
    EXPECT_EQ(knight->maxHeartsForLevel(), 6);
    knight->ChangeGold(-50, true);
    EXPECT_EQ(knight->gold(), 0);
}

TEST_F(KnightTest, GoldWithAndWithoutTheGiftOfMidas) {
    knight->ChangeGold(10, false);
    EXPECT_EQ(knight->gold(), 110);
    knight->AddStatusEffect(StatusEffect::GiftOfMidas, false);
    // The gift adds a fifth, so 10 becomes 12. The second argument marks shop gold, which skips
    // the gift.
    knight->ChangeGold(10, false);
    EXPECT_EQ(knight->gold(), 122);
    knight->ChangeGold(10, true);
    EXPECT_EQ(knight->gold(), 132) << "shop gold is never scaled";
    knight->ChangeGold(-30, true);
    EXPECT_EQ(knight->gold(), 102);
    // Only gains are counted: 10 + 12 + 10 = 32. Neither the 100 from the start nor the 30 spent
    // changes the figure.
    EXPECT_EQ(GameMetrics::GetValue("Gold"), 32);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Wealth4, 0), 32);
    EXPECT_EQ(SoundObject::lastSingletonName, "CoinCollect");
}

TEST_F(KnightTest, SaveStringsRoundTripAndSkipBadPieces) {
    // The string holds element numbers separated by semicolons, and the orbs keep its order.
    knight->SetOrbsString("1;3");
    ASSERT_EQ(knight->orbs.size(), 2u);
    EXPECT_EQ(knight->orbs[0]->orbElement, OrbElement::Fire);
    EXPECT_EQ(knight->orbs[1]->orbElement, OrbElement::Water);
    EXPECT_EQ(knight->orbs[0]->gameObject()->name, "OrbFire") << "spawned from its template";
    EXPECT_EQ(knight->GetOrbsSaveString(), "1;3");
    // An orb read from the save counts for the achievement too.
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::LordOfTheFire, 0), 1);

    // A bad piece costs one log line and is dropped while its neighbours stay. In "4;-1;abc;3 "
    // two pieces go and the 3 is read despite the space after it; in "2;" the nothing after the
    // semicolon is one bad piece. A number too large for an int is dropped as well.
    struct Case {
        const char* stored;
        const char* orbs;
        int logged;
    } cases[] = {{"", "", 0},       {"0", "", 1},         {"7;2", "2", 1}, {"x", "", 1},
                 {"1;;5", "1;5", 1}, {"4;-1;abc;3 ", "4;3", 2}, {"2;", "2", 1}, {"99999999999", "", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        testutil::LogCapture log;
        // Setting the string replaces the orbs, so nothing from the case before shows up in this
        // result.
        knight->SetOrbsString(c.stored);
        EXPECT_EQ(knight->GetOrbsSaveString(), c.orbs);
        EXPECT_EQ(log.Count("Skipped a stored orb"), c.logged);
    }

    knight->SetStatusEffectsString("6;7");
    EXPECT_EQ(knight->GetStatusEffectsSaveString(), "6;7");
    testutil::LogCapture log;
    knight->SetStatusEffectsString("");
    EXPECT_TRUE(knight->statusEffects.empty());
    EXPECT_TRUE(log.lines.empty());
    // Of the four pieces dropped here only 9 and x are logged; 0 and the second 4 go without a
    // word.
    knight->SetStatusEffectsString("0;9;4;4;x;8");
    EXPECT_EQ(knight->GetStatusEffectsSaveString(), "4;8") << "Empty and duplicates are ignored";
    EXPECT_EQ(log.Count("Skipped a stored status effect"), 2);
}

TEST_F(KnightTest, OrbsAreAddedWithoutDuplicateChecksAndRemovedFirstFirst) {
    // The flag asks for the notice. The King orb is added without it, and so OrbStorm is still the
    // last sound.
    knight->AddOrb(OrbElement::Storm, true);
    knight->AddOrb(OrbElement::Storm, false);
    knight->AddOrb(OrbElement::King, false);
    EXPECT_EQ(SoundObject::lastSingletonName, "OrbStorm");
    EXPECT_EQ(hudtest::LastNotice(), "UI.Game.OrbObt") << "no table loaded: the key shows";
    EXPECT_EQ(UIObtainingTitles::Shown().size(), 1u) << "only the shown orb has a notice";
    EXPECT_EQ(knight->GetOrbsSaveString(), "2;2;5");
    // The object is taken before the removal because its entry leaves the list. It is only marked
    // for destruction, so the flag can still be read.
    GameObject* first = knight->orbs[0]->gameObject();
    knight->RemoveOrb(OrbElement::Storm);
    EXPECT_TRUE(first->IsDestroyRequested());
    EXPECT_EQ(knight->GetOrbsSaveString(), "2;5");
    {
        testutil::LogCapture log;
        knight->AddOrb(OrbElement::Empty, true);
        EXPECT_TRUE(log.Contains("No orb of element 0"));
    }
    // A missing template must not lose the orb from the run.
    knight->orbsBase.clear();
    testutil::LogCapture log;
    knight->AddOrb(OrbElement::Earth, false);
    EXPECT_TRUE(knight->HasOrb(OrbElement::Earth));
    EXPECT_TRUE(log.Contains("No orb template"));
}

TEST_F(KnightTest, ShieldsAbsorbHitsAndProtectionWindowsIgnoreThem) {
    Character::RespawnCharacter({1, 1, 0}, 6, 0, 0, 3, 0, "", "");
    // Two shields are needed: one is spent on the first hit, and the other shows that the later
    // hits are ignored.
    knight->SetImmortals(2);
    knight->TakeDamage({0, 1, 0});
    EXPECT_EQ(knight->immortals(), 1);
    EXPECT_EQ(knight->hearts(), 6);
    EXPECT_GT(camera->shockTime, 0) << "the camera shakes";
    EXPECT_EQ(SoundObject::lastSingletonName, "ImmortalSpell");
    // The source is at (0, 1) and the knight at (1, 1), so the push points along positive x with a
    // speed of 5.
    EXPECT_FLOAT_EQ(knight->velocity().x, 5) << "knocked away from the source";
    EXPECT_FLOAT_EQ(knight->immortalTime, 1);

    knight->TakeDamage({0, 1, 0});
    EXPECT_EQ(knight->immortals(), 1) << "ignored while blinking";
    // With the protection ended, only the splash title is left to stop the next hit.
    EndProtection();
    hudtest::MakeSplash();
    UISplashTitle::Show("The Crypts", GeneratorDifficulty::Easy);
    ASSERT_TRUE(UISplashTitle::isVisible());
    knight->TakeDamage({0, 1, 0});
    EXPECT_EQ(knight->immortals(), 1) << "ignored under the splash title";
}

TEST_F(KnightTest, AHitFromTheKnightsOwnPositionHasNoKnockBack) {
    // The direction from source to knight has no length here, and dividing by that length would
    // give NaN, which would pass from the speed into the position. The hit itself still costs a
    // heart.
    knight->TakeDamage(KnightAt());
    EXPECT_FALSE(std::isnan(knight->velocity().x) || std::isnan(knight->velocity().y));
    EXPECT_FALSE(std::isnan(KnightAt().x) || std::isnan(KnightAt().y));
    EXPECT_EQ(knight->hearts(), 5);
}

TEST_F(KnightTest, TheProtectorKeepsItsShieldOnLowDraws) {
    knight->AddStatusEffect(StatusEffect::Protector, false);
    // The variable is captured by reference, so assigning to it below changes the next draw. A
    // draw of 10 still saves the knight and 11 does not.
    int draw = 10;
    Random::SetOverrides({[&](int, int) { return draw; }, nullptr});
    // At shields level 0 he has no shield to spend, so the saved heart comes from the effect
    // alone.
    knight->TakeDamage({0, 0, 0});
    EXPECT_EQ(knight->hearts(), 6);
    EXPECT_EQ(SoundObject::lastSingletonName, "ImmortalSpell");
    // The saved hit also starts the protection window, which would hide the result of the next
    // draw.
    EndProtection();
    draw = 11;
    knight->TakeDamage({0, 0, 0});
    EXPECT_EQ(knight->hearts(), 5);
}

TEST_F(KnightTest, ALostHeartIsStoredAndSendsTheKnightToTheBrazier) {
    auto* boss = GameObject::Create("Boss")->AddComponent<CountingBoss>();
    Boss::currentBoss = boss;
    // The knight starts away from the brazier at (4, 2), so the return shows. He is still in its
    // room, so he is moved within the call and no frame is needed.
    knight->transform()->SetPosition({9, 3, 0});
    knight->TakeDamage({10, 3, 0});
    EXPECT_EQ(knight->hearts(), 5);
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 5);
    EXPECT_EQ(SoundObject::lastSingletonName, "CharacterKilled");
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Blink, 0), 1);
    EXPECT_EQ(KnightAt(), Vector3(4, 2, 0));
    EXPECT_EQ(boss->defeats, 1);
    // The timed stop holds him for half a second after the return; the lasting stop stays off.
    EXPECT_FLOAT_EQ(knight->stopMotionByTime, 0.5f);
    EXPECT_FALSE(knight->isMotionStopped);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(UIBlackslides::isSliding()) << "same room: no slide";
}

TEST_F(KnightTest, ARespawnInAnotherRoomSlidesAndUsesAFartherSavedPosition) {
    auto* unit = GameObject::Create("Bat")->AddComponent<CountingUnit>();
    BrazierCheckpoint* later = MakeBrazier({30, 5}, 1);
    // The brazier lit last is the checkpoint, so this one replaces the one from the set-up.
    later->OnToggle(true);
    // The knight's room differs from the brazier's room 1, and that difference is what calls for a
    // sweep.
    knight->currentLevelBoxID = 2;
    PositionsSaver::Save();  // at (1, 1): behind the brazier, so not used
    knight->TakeDamage({0, 0, 0});
    EXPECT_EQ(SlideSeen(), UIBlackslides::SlidingType::DownToTop);
    EXPECT_FALSE(knight->isBodyShown()) << "hidden while the screen is covered";
    RunSlideToMiddle();
    // Room, position, camera and units all change in the middle action, while the screen is
    // covered.
    EXPECT_EQ(knight->currentLevelBoxID, 1);
    EXPECT_EQ(unit->moves, 1);
    EXPECT_EQ(KnightAt(), Vector3(30, 5, 0));
    EXPECT_EQ(camera->targetPosition, Vector3(30, 5, 0));
    EXPECT_TRUE(knight->isBodyShown());
    EXPECT_FLOAT_EQ(knight->gravityScale(), 2);

    // The knight is now in the brazier's room, so the next return needs no sweep and its result
    // can be read at once.
    knight->transform()->SetPosition({35, 6, 0});
    PositionsSaver::Save();
    EndProtection();
    knight->TakeDamage({0, 0, 0});
    EXPECT_EQ(KnightAt(), Vector3(35, 6, 0)) << "a saved position at or past the brazier wins";
}

TEST_F(KnightTest, ARespawnDuringARoomMoveTakesOverAndRoomMovesStillWorkAfterIt) {
    GameObject* roomObject = GameObject::Create("Room");
    auto* room = roomObject->AddComponent<LevelBox>();
    room->levelBoxID = 1;
    auto* entrance = GameObject::Create("Entrance", roomObject->transform())->AddComponent<BoxExit>();
    entrance->transitionType = TransitionType::HorizontalCoridor;
    room->enterShadow = entrance;
    GameObject* arrival = GameObject::Create("Arrival");
    arrival->transform()->SetPosition({20, 3, 0});
    BrazierCheckpoint* far = MakeBrazier({30, 5}, 2);
    far->OnToggle(true);

    knight->TransitionToLevelLocation(room, arrival->transform(), false);
    Frames(10);
    // The sweep holds one middle action at a time. The respawn's replaces the room move's, so the
    // knight ends at (30, 5) and not near (20, 3).
    knight->RespawnCharacter();  // its slide cancels the room move's
    RunSlideToMiddle();
    EXPECT_EQ(KnightAt(), Vector3(30, 5, 0));
    EXPECT_EQ(knight->currentLevelBoxID, 2);
    for (int i = 0; i < 60 && UIBlackslides::isSliding(); ++i) Frames(1);

    // Putting the knight back into room 0 makes the next respawn change rooms, so it needs a sweep
    // again.
    knight->currentLevelBoxID = 0;
    knight->RespawnCharacter();
    knight->TransitionToLevelLocation(room, arrival->transform(), false);  // refused: it would cancel the respawn
    RunSlideToMiddle();
    EXPECT_EQ(KnightAt(), Vector3(30, 5, 0)) << "the respawn was not cancelled";
    EXPECT_TRUE(knight->isBodyShown());
    for (int i = 0; i < 60 && UIBlackslides::isSliding(); ++i) Frames(1);
    // With the respawn over, the call that was refused above has to work again.
    knight->TransitionToLevelLocation(room, arrival->transform(), false);
    RunSlideToMiddle();
    EXPECT_EQ(KnightAt(), Vector3(20.5f, 3, 0)) << "the knight still moves between rooms";
}

TEST_F(KnightTest, WithoutALitBrazierTheKnightStaysInPlace) {
    // The checkpoint is static and was set by the lit brazier in the set-up, so it is cleared by
    // hand.
    BrazierCheckpoint::LastCheckPoint = nullptr;
    knight->transform()->SetPosition({7, 7, 0});
    testutil::LogCapture log;
    knight->TakeDamage({8, 7, 0});
    EXPECT_EQ(KnightAt(), Vector3(7, 7, 0));
    EXPECT_TRUE(log.Contains("No lit brazier"));
}

TEST_F(KnightTest, DeathBetLosesEveryHeartAndTheStoneOfLifeRevives) {
    // Five hearts make the bet visible: an ordinary hit would leave 4, while the bet takes all
    // five at once.
    knight->SetHearts(5);
    knight->AddStatusEffect(StatusEffect::DeathBet, false);
    // The stone that gave the effect is the one spent.
    auto* stone = GameObject::Create("Stone")->AddComponent<StoneOfLife>();
    stone->transform()->SetPosition({0.2f, 0, 0});
    // The time of use is passed directly, so the test need not keep the knight beside the stone
    // for two seconds.
    stone->OnCharacterUse(2);
    ASSERT_TRUE(knight->HasStatusEffect(StatusEffect::StoneOfLife));
    ASSERT_EQ(StoneOfLife::currentStone.get(), stone);
    // The bet brings the hearts to 0, then the stone raises them to 3 and sends the knight to the
    // brazier. It is spent in the same call: the effect, the pointer to the stone and the stone's
    // own flag are all cleared.
    knight->TakeDamage({0, 0, 0});
    EXPECT_EQ(knight->hearts(), 3);
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 3);
    EXPECT_FALSE(knight->HasStatusEffect(StatusEffect::StoneOfLife));
    EXPECT_EQ(StoneOfLife::currentStone.get(), nullptr);
    EXPECT_TRUE(stone->isShutdown);
    EXPECT_FALSE(stone->isCurrentStone);
    EXPECT_EQ(SoundObject::lastSingletonName, "StoneOfLifeRevive");
    EXPECT_EQ(hudtest::LastNotice(), "UI.Game.StoneOfLifeUsed");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(KnightAt(), Vector3(4, 2, 0));

    EndProtection();
    // The bet still holds and no stone is left, so the three hearts go in one hit and the panel
    // opens.
    knight->TakeDamage({0, 0, 0});
    EXPECT_EQ(knight->hearts(), 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(knight->isGameOver());
    EXPECT_TRUE(knight->isMotionStopped) << "the knight waits behind the panel";
}

TEST_F(KnightTest, TheLastHeartOpensTheGameOverPanelAndAVideoRevivesOnce) {
    knight->SetHearts(1);
    knight->TakeDamage({0, 0, 0});
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_TRUE(knight->isMotionStopped);
    // Without this the next hit would be ignored for the blinking, and the check would say nothing
    // about the game over.
    EndProtection();
    knight->TakeDamage({0, 0, 0});
    EXPECT_EQ(knight->hearts(), 0) << "no hits at game over";
    Character::PlayVictory();
    EXPECT_FALSE(knight->isVictory) << "the exit door does not count behind the panel";

    knight->VideoHpOld();
    knight->VideoHpOld();  // a second press: only the newest request may grant
    // The answer arrives between frame 30 and frame 70 after the request, so the panel is checked
    // on both sides of it.
    Frames(30);
    EXPECT_TRUE(panel->activeSelf()) << "the video is still playing";
    Frames(40);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(knight->hearts(), 3);
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 3);
    EXPECT_FALSE(knight->isMotionStopped);
    // One notice for two presses shows that a single request was granted.
    EXPECT_EQ(UIObtainingTitles::Shown().size(), 1u);
    EXPECT_NEAR(KnightAt().x, 4, 1e-4);
    // Frames have run since the return and physics has moved him a little, so the position is
    // compared with a tolerance.
    EXPECT_NEAR(KnightAt().y, 2, 0.03f) << "standing at the brazier";
}

TEST_F(KnightTest, GivingUpFreezesTheKnightAndHandsOverToTheReplay) {
    // A value recorded in this run, which giving up has to wipe.
    AchievementsManager::RecordCondition(AchievementID::Hunter1, 3);
    knight->SetHearts(1);
    knight->TakeDamage({0, 0, 0});
    // The video is asked for before the knight gives up, so its answer is still on the way. The 70
    // frames below outlast it.
    knight->VideoHpOld();
    PositionsSaver::Save();
    knight->GameOverEndStartGame();
    EXPECT_TRUE(knight->isDead);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(knight->isMotionStopped);
    EXPECT_FALSE(knight->isBodyShown());
    EXPECT_FLOAT_EQ(knight->gravityScale(), 0);
    EXPECT_EQ(AchievementsManager::GetRecordedValue(AchievementID::Hunter1, 0), 0);
    EXPECT_FALSE(PositionsSaver::IsSaved());
    Frames(70);
    EXPECT_EQ(knight->hearts(), 0) << "a late video answer does not revive a knight who gave up";
}

TEST_F(KnightTest, VictoryRunsAtOnceAndSavesTheKnight) {
    // The counter is static and may hold the screens of earlier tests.
    UILevelEnd::shownCount = 0;
    GameObject::Create("Rules")->AddComponent<GameRules>();
    GameRules::SetCurrentLevelData(0);
    GameObject* inventoryObject = GameObject::Create("Inventory");
    auto* inventory = inventoryObject->AddComponent<InventoryManager>();
    // The flag set to true marks an item as already owned, and only owned items go into the saved
    // string: "2;8" for these two.
    for (ItemID id : {ItemID::BrokenSword, ItemID::GoldenKey}) inventory->items.push_back({id, {}, {}, true, 0});
    // Hearts, gold and the three levels all differ, so a value saved under the wrong name would
    // fail a check below.
    Character::RespawnCharacter({0, 0, 0}, 4, 55, 1, 2, 3, "1;3", "6;7");
    Character::PlayVictory();
    // No frame has run since the call, so the screen and the saved values are all in place when it
    // returns.
    EXPECT_TRUE(knight->isVictory);
    EXPECT_EQ(UILevelEnd::shownCount, 1);
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 4);
    EXPECT_EQ(Profiler::GetCharacterInt("Gold", 0), 55);
    EXPECT_EQ(Profiler::GetCharacterInt("KnivesLevel", 0), 1);
    EXPECT_EQ(Profiler::GetCharacterInt("ImmortalsLevel", 0), 2);
    EXPECT_EQ(Profiler::GetCharacterInt("JumpsLevel", 0), 3);
    EXPECT_EQ(Profiler::GetCharacterString("Orbs"), "1;3");
    EXPECT_EQ(Profiler::GetCharacterString("StatusEffects"), "6;7");
    EXPECT_EQ(Profiler::GetCharacterString("Inventory"), "2;8");
    knight->TakeDamage({0, 0, 0});
    EXPECT_EQ(knight->hearts(), 4) << "no damage after victory";
}

TEST_F(KnightTest, ItemsCountAndShowTheirNotice) {
    auto* inventory = GameObject::Create("Inventory")->AddComponent<InventoryManager>();
    // The crown is listed but not yet owned; adding it sets the flag, and only then does 7 appear
    // in the saved string. Its picture comes from this entry.
    inventory->items.push_back({ItemID::GoldenCrown, "ui/item_crown", {}, false, 0});
    knight->AddItem(ItemID::GoldenCrown, nullptr, true);
    EXPECT_EQ(GameMetrics::GetValue("Items"), 1);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Collector3, 0), 1);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::AlmostAKing, 0), 1);
    EXPECT_EQ(hudtest::LastNotice(), "UI.Game.ItemObt");
    ASSERT_FALSE(UIObtainingTitles::Shown().empty());
    EXPECT_EQ(UIObtainingTitles::Shown().back()->icon->sprite.name(), "ui/item_crown");
    EXPECT_EQ(InventoryManager::GetItemsSaveString(), "7");

    knight->AddItem(ItemID::Gold, nullptr, true);
    EXPECT_EQ(knight->gold(), 110);
    // At the full 6 hearts the potion's heart would be clamped away, so the test starts from 4.
    // The potion also counts as an item, which brings the metric to 2.
    knight->SetHearts(4);
    knight->AddItem(ItemID::HeartPotion, nullptr, true);
    EXPECT_EQ(knight->hearts(), 5);
    EXPECT_EQ(GameMetrics::GetValue("Items"), 2) << "gold is no item";
}

TEST_F(KnightTest, TheHurtAnimationOverridesAndTheWalkFollowsTheSlowdown) {
    knight->damagedTime = 0.1f;
    // Walk is asked for, but while the hurt time runs the override shows Damaged instead.
    knight->OverrideState(AnimatorStates::Walk);
    EXPECT_EQ(knight->state(), AnimatorStates::Damaged);
    knight->SetState(AnimatorStates::Jump);
    EXPECT_EQ(knight->state(), AnimatorStates::Damaged) << "the override wins";
    // The override hides every state set under it until it is freed.
    knight->FreeAnimation();
    knight->SetState(AnimatorStates::Jump);
    EXPECT_EQ(knight->state(), AnimatorStates::Jump);
    EXPECT_FLOAT_EQ(knight->GetWalkSpeed(), 1.8f);
    knight->SetSlowTime(1);
    // The slowdown leaves 80 % of the walk speed: 1.8 * 0.8 = 1.44.
    EXPECT_FLOAT_EQ(knight->GetWalkSpeed(), 1.44f);
}

TEST_F(KnightTest, AnEmptyThrowShowsTheQuestionMark) {
    knight->SpawnQuestion();
    GameObject* question = GameObject::Find("Question");
    ASSERT_NE(question, nullptr);
    EXPECT_FLOAT_EQ(question->transform()->position().y, KnightAt().y + 1.1f);
}

TEST_F(KnightTest, ARoomMoveSlidesByTheEntranceAndLandsAlongTheFacing) {
    auto* unit = GameObject::Create("Bat")->AddComponent<CountingUnit>();
    GameObject* roomObject = GameObject::Create("Room");
    auto* room = roomObject->AddComponent<LevelBox>();
    room->levelBoxID = 1;
    auto* entrance = GameObject::Create("Entrance", roomObject->transform())->AddComponent<BoxExit>();
    // The room's entrance decides the axis of the sweep: a corridor slides sideways, a well up or
    // down. The back flag turns the direction round.
    room->enterShadow = entrance;
    GameObject* arrival = GameObject::Create("Arrival");
    // The arrival point lies at z = 5, but the knight has to land at z = 0.
    arrival->transform()->SetPosition({20, 3, 5});
    using Type = UIBlackslides::SlidingType;
    // The landing point depends on the facing alone: 20 + 0.5 to the right, 20 - 0.5 to the left.
    // The last case moves back while facing right and still lands at 20.5.
    struct Case {
        TransitionType entrance;
        bool back, left;
        Type slide;
        float x;
    } cases[] = {{TransitionType::HorizontalCoridor, false, false, Type::LeftToRight, 20.5f},
                 {TransitionType::HorizontalCoridor, true, true, Type::RightToLeft, 19.5f},
                 {TransitionType::VerticalWell, false, false, Type::TopToDown, 20.5f},
                 {TransitionType::VerticalWell, true, false, Type::DownToTop, 20.5f}};
    int moves = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.slide));
        entrance->transitionType = c.entrance;
        knight->SetTurnedLeft(c.left);
        // Each pass starts from room 0 again, so the room number checked below proves a new
        // change.
        knight->currentLevelBoxID = 0;
        knight->TransitionToLevelLocation(room, arrival->transform(), c.back);
        EXPECT_EQ(SlideSeen(), c.slide);
        EXPECT_TRUE(knight->isMotionStopped) << "frozen while the screen is covered";
        RunSlideToMiddle();
        EXPECT_EQ(knight->currentLevelBoxID, 1);
        EXPECT_EQ(KnightAt(), Vector3(c.x, 3, 0));
        EXPECT_EQ(camera->targetPosition, Vector3(c.x, 3, 0));
        EXPECT_FALSE(knight->isMotionStopped);
        EXPECT_FLOAT_EQ(knight->stopMotionByTime, 0.5f);
        // Each move tells the unit exactly once; a second call would put the two counts out of
        // step.
        EXPECT_EQ(unit->moves, ++moves);
    }
    // A missing arrival passage keeps the knight where he is, free to move.
    testutil::LogCapture log;
    knight->TransitionToLevelLocation(room, nullptr, false);
    // The position is the one left by the last case, so the refused move changed nothing.
    EXPECT_EQ(KnightAt(), Vector3(20.5f, 3, 0));
    EXPECT_FALSE(knight->isMotionStopped);
    EXPECT_TRUE(log.Contains("without a target room or arrival point"));
}

}  // namespace
