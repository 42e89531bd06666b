// The screens as a player meets them in a level: the real "Game" scene over the knight's fixture rooms, with
// the rules running (so a panel really stops game time), keys held and the screens' buttons tapped.
#include "../game/character/KnightScenario.h"
#include "ModalPanelsFixture.h"
#include "audio/SoundManager.h"
#include "data/Lexicon.h"
#include "engine/ui/Image.h"
#include "ui/UIPauseMenu.h"

using namespace engine;
using namespace game;

namespace {

// Plays whole stretches of a level through keys and button taps, then compares what the screens
// show with the knight, the clock and the stored profile. A test begins with StartWithRules,
// drives the knight or the interface, and advances frames until a condition holds, because panels,
// loads and the time scale settle over frames and not at the tap. The helpers share the inherited
// knight and panel pointers, which WaitForLevel must replace after a scene load before any other
// helper uses them. Stored values are often read before the load as well, so saving and restoring
// are checked apart.
class ScreensScenarioTest : public knighttest::KnightScenarioTest {
protected:
    // Plays the stored run with the rules on: they compute the pause and the time scale every frame.
    void StartWithRules(const knighttest::StoredRun& run = {}) {
        // The order matters: Start creates the rules that are fetched next, and the frame after
        // enabling them lets their routines begin, so that StopAllRoutines has something to stop.
        // The rules stay enabled and keep updating; only the routines end.
        Start(run);
        GameRules* rules = GameRules::gameRules.get();
        ASSERT_NE(rules, nullptr);
        rules->isFocused = true;
        rules->SetEnabled(true);
        Frames(1);
        rules->StopAllRoutines();  // no boot here: the rules must not move on to the menu
    }
    // A UI object by its path from a scene root, also when it is hidden.
    GameObject* Ui(const std::string& path) const {
        // The first segment names the root and the rest is searched below it:
        // "ModalPanels/MainPanel/Modal/No" finds the root "ModalPanels", then "MainPanel/Modal/No"
        // under its transform. A path without a slash gives the root itself, and a missing root or
        // child gives null.
        const std::size_t slash = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t ? t->gameObject() : nullptr;
    }
    // Taps a UI element by its path in the scene, after a frame that lays it out.
    bool TapUi(const std::string& path) {
        Frames(1);
        GameObject* g = Ui(path);
        // EXPECT is used because ASSERT cannot return from a function with a bool result. The null
        // test below then keeps a missing element away from Input::Tap and makes the caller's own
        // ASSERT fail too.
        EXPECT_NE(g, nullptr) << path;
        return g && Input::Tap(g);
    }
    // Plays until `done` holds, at most `limit` frames.
    bool PlayUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested before each frame, so one that already holds costs no frame.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        // One more test after the last frame: with a limit of 600 the condition is asked up to 601
        // times, and a change made by frame 600 still counts.
        return done();
    }
    // Shot until the game-over panel shows.
    void DownToGameOver() {
        // At most eight shots, each with 90 frames to land and play out. The loop stops at the
        // first game over, so a run stored with one heart needs fewer shots than one with more.
        for (int i = 0; i < 8 && !knight->isGameOver(); ++i) {
            Shoot();
            Play(90);
        }
        ASSERT_TRUE(knight->isGameOver());
        ASSERT_TRUE(panel->activeSelf());
    }
    // Waits for a scene load through the loading screen to finish.
    bool WaitForLoad(const std::string& scene) {
        // The load must already have been asked for when this is called. Without the name check, a
        // tap that started nothing would pass at once, since no loading would be in progress then
        // either.
        if (LoadingSceneManager::lastLoadedLevel != scene) return false;
        return PlayUntil([] { return !LoadingSceneManager::loadingInProgress; }, 600);
    }
    // After a load of "Game": the new level is built and its knight stands ready.
    void WaitForLevel() {
        ASSERT_TRUE(WaitForLoad("Game"));
        // The level pointer is tested before isGenerated because there may be no current level yet
        // while the new scene comes up.
        ASSERT_TRUE(PlayUntil([] { return LevelGenerator::currentLevel && LevelGenerator::currentLevel->isGenerated; }));
        // The load replaced the scene, so the knight and panel from before belong to the old
        // level. Both are taken anew here; DownToGameOver and ToEndRoom read them.
        knight = Character::active.get();
        ASSERT_NE(knight, nullptr);
        panel = knight->GameOverUI.get();
        // Every level starts with the offer of a boon; these runs decline it.
        ASSERT_TRUE(TapUi("BuffChooser/Panel/Box/Skip"));
        Play(60);
    }
    // The right key is held for 40 frames in all (5 + 15 + 20), with the jump held during the
    // middle 15. Moving more than one unit shows that the keys reach the knight and that game time
    // runs.
    void WalksRight() {
        const float x = At().x;
        // With a jump, so that a step beside the brazier of whichever room was drawn does not stop him.
        Hold(Key::D);
        Play(5);
        Hold(Key::Space);
        Play(15);
        Release(Key::Space);
        Play(20);
        Release(Key::D);
        EXPECT_GT(At().x, x + 1) << "the knight walks";
    }
    // Expects the knight in room 0 and takes him through 1 to 2. Each crossing waits for the slide
    // to finish and then 40 frames more before the key is held again. Started from room 2 it would
    // fail, as the first step waits for room 1.
    void ToEndRoom() {
        ASSERT_TRUE(HoldUntil(Key::D, [&] { return knight->currentLevelBoxID == 1; }));
        WaitSlides();
        Play(40);
        ASSERT_TRUE(HoldUntil(Key::D, [&] { return knight->currentLevelBoxID == 2; }));
        WaitSlides();
        Play(40);
    }
};

// The question is answered once with the No button and once with Return, and after each answer the
// knight must walk more than a unit, which he could not do if the pause or the panel still held
// his keys.
TEST_F(ScreensScenarioTest, StandingAtAnUnlitBrazierAsksAndEitherAnswerLetsTheKnightWalkOn) {
    StartWithRules();
    BrazierCheckpoint* cold = Brazier("Brazier1");
    ASSERT_NE(cold, nullptr);
    ASSERT_FALSE(cold->isShutdown);
    const float bx = cold->transform()->position().x;
    // He is stopped just short of the brazier, 0.2 units to its left at most, and then left
    // standing, since it is standing still that brings the question.
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > bx - 0.2f; }));
    ASSERT_TRUE(PlayUntil([] { return UIModalPanelsManager::isVisible(); }, 200)) << "standing still beside it asks";
    EXPECT_EQ(testutil::ModalTitle(), "A cold brazier");
    // The rules work out the pause once a frame, so the panel is visible before isPaused and the
    // time scale follow it.
    Frames(1);
    EXPECT_TRUE(GameRules::isPaused);
    EXPECT_EQ(Time::timeScale, 0);

    ASSERT_TRUE(TapUi("ModalPanels/MainPanel/Modal/No"));
    Frames(1);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(cold->isShutdown) << "asking lights nothing";
    const float x = At().x;
    Hold(Key::D);
    Play(30);
    Release(Key::D);
    EXPECT_GT(At().x, x + 1) << "the keys reach the knight again";

    // Back to it: after its rest it asks again, and Return answers from the keyboard.
    ASSERT_TRUE(HoldUntil(Key::A, [&] { return At().x < bx + 0.2f; }));
    // The limit is twice that of the first wait, to leave room for the brazier's rest before it
    // asks again.
    ASSERT_TRUE(PlayUntil([] { return UIModalPanelsManager::isVisible(); }, 400));
    Tap(Key::Return);
    Frames(1);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    Hold(Key::A);
    Play(30);
    Release(Key::A);
    // He came back from the right, so ending more than a unit to the left means he has walked past
    // the brazier.
    EXPECT_LT(At().x, bx - 1);
}

// The run starts with one heart and 55 gold. The price is paid at the tap, so the profile is
// checked first, and the new level's knight must then carry the same hearts and gold.
TEST_F(ScreensScenarioTest, GivingUpPaysATenthOfTheGoldAndTheLevelIsPlayedAgain) {
    StartWithRules({1, 55});
    DownToGameOver();
    // Copied into a plain number before the tap, because knight is a different object after
    // WaitForLevel.
    const int gold = knight->gold();
    const int price = UILevelDeath::RespawnPrice(gold);
    ASSERT_GE(price, 1);
    EXPECT_NE(PanelText("Panel/ReplayPrice").find(std::to_string(price)), std::string::npos) << "the price is told";
    ASSERT_TRUE(TapUi("GameOverUI/Panel/GiveUp"));
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 3);
    EXPECT_EQ(Profiler::GetCharacterInt("Gold", 0), gold - price);
    WaitForLevel();
    EXPECT_EQ(knight->hearts(), 3);
    EXPECT_EQ(knight->gold(), gold - price);
    EXPECT_EQ(GameRules::currentLevelID(), 5) << "the same level again";
    EXPECT_FALSE(knight->isDead);
    WalksRight();
}

TEST_F(ScreensScenarioTest, WithTooLittleGoldTheDeathScreenGivesTheRunUpAndTheMenuStartsAfresh) {
    StartWithRules({1, 3});
    // Gives the run something to lose: without a stored level of 2, finding 0 after the wipe would
    // prove nothing.
    Profiler::SetCharacterInt("KnivesLevel", 2);
    DownToGameOver();
    EXPECT_EQ(PanelText("Panel/ReplayPrice"), Lexicon::GetDef("UI.Screens.GameOverNoGold"));
    ASSERT_TRUE(TapUi("GameOverUI/Panel/GiveUp"));
    // Unlike the paid give-up, this one loads no scene; the death screen has to come first.
    EXPECT_EQ(LoadingSceneManager::lastLoadedLevel, "");
    EXPECT_FALSE(UILevelDeath::isVisible()) << "the banner comes after a second";
    ASSERT_TRUE(PlayUntil([] { return UILevelDeath::isVisible(); }, 90));
    Frames(1);
    EXPECT_TRUE(GameRules::isPaused);
    EXPECT_EQ(Time::timeScale, 0);
    // The banner and the statistics run on real time while game time stands still.
    ASSERT_TRUE(PlayUntil([] { return !UILevelDeath::levelDeath->isAnimating(); }, 300));
    EXPECT_TRUE(Ui("LevelDeathUI/MainPanel/Statistics")->activeSelf());
    EXPECT_EQ(Ui("LevelDeathUI/MainPanel/Statistics/Levels/Value")->GetComponent<Text>()->text, "5");

    ASSERT_TRUE(TapUi("LevelDeathUI/MainPanel/Statistics/Revive"));
    EXPECT_TRUE(Ui("LevelDeathUI/MainPanel/ReviveSelector")->activeSelf());
    // The run's 3 gold do not cover a revival, so the disabled gold button stands in place of the
    // active one.
    EXPECT_FALSE(Ui("LevelDeathUI/MainPanel/ReviveSelector/GoldActive")->activeSelf()) << "nothing to pay with";
    EXPECT_TRUE(Ui("LevelDeathUI/MainPanel/ReviveSelector/GoldDisabled")->activeSelf());
    ASSERT_TRUE(TapUi("LevelDeathUI/MainPanel/ReviveSelector/Cancel"));
    EXPECT_FALSE(Ui("LevelDeathUI/MainPanel/ReviveSelector")->activeSelf());

    ASSERT_TRUE(TapUi("LevelDeathUI/MainPanel/Statistics/GiveUp"));
    EXPECT_EQ(testutil::ModalTitle(), Lexicon::GetDef("UI.Modal.ExitMenuTitle"));
    ASSERT_TRUE(TapUi("ModalPanels/MainPanel/Modal/No"));
    EXPECT_TRUE(UILevelDeath::isVisible()) << "a refused give-up changes nothing";
    // A non-zero count makes the reset to 0 below visible. It is set after the refused answer, so
    // only the accepted one can clear it.
    LevelGenerator::CompletedLevels = 4;
    ASSERT_TRUE(TapUi("LevelDeathUI/MainPanel/Statistics/GiveUp"));
    ASSERT_TRUE(TapUi("ModalPanels/MainPanel/Modal/Yes"));
    // The default of -1 tells a stored 0 from a value that is not there at all.
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", -1), 0) << "the run is wiped";
    EXPECT_EQ(Profiler::GetCharacterInt("KnivesLevel", -1), 0);
    EXPECT_EQ(LevelGenerator::CompletedLevels, 0);
    ASSERT_TRUE(WaitForLoad("Menu"));
    Frames(2);
    GameObject* page = Ui("Canvas/AdventureWindow");
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->activeInHierarchy()) << "the menu shows its adventure, never an empty screen";
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(ScreensScenarioTest, TheDeathScreensVideoRevivesTheKnightInTheLevel) {
    StartWithRules({1, 0});
    DownToGameOver();
    ASSERT_TRUE(TapUi("GameOverUI/Panel/GiveUp"));
    ASSERT_TRUE(PlayUntil([] { return UILevelDeath::isVisible() && !UILevelDeath::levelDeath->isAnimating(); }, 400));
    ASSERT_TRUE(TapUi("LevelDeathUI/MainPanel/Statistics/Revive"));
    // Ui also finds hidden objects, and a revival stays in the same scene, so this pointer can be
    // asked again after the video.
    GameObject* gold = Ui("Treasury/CoinsInfo");
    ASSERT_NE(gold, nullptr);
    EXPECT_TRUE(gold->activeInHierarchy()) << "the gold panel comes with the revival offer";
    ASSERT_TRUE(TapUi("LevelDeathUI/MainPanel/ReviveSelector/AdActive"));
    EXPECT_EQ(testutil::ModalTitle(), Lexicon::GetDef("UI.Modal.RespawnAdTitle"));
    ASSERT_TRUE(TapUi("ModalPanels/MainPanel/Modal/Yes"));
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 1) << "stored before the video plays";
    ASSERT_TRUE(PlayUntil([] { return !UILevelDeath::isVisible(); }, 120)) << "the video revives";
    // No WaitForLevel here: the knight is revived in place and is still the same object, with
    // hearts going from 1 to 3 both in him and in the profile.
    EXPECT_EQ(knight->hearts(), 3);
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 3);
    EXPECT_FALSE(gold->activeInHierarchy()) << "no gold panel and shop button left over the level";
    Play(40);
    EXPECT_FALSE(knight->isDead);
    EXPECT_TRUE(knight->isBodyShown());
    Frames(1);
    EXPECT_EQ(Time::timeScale, 1);
    WalksRight();
}

// Starts with five hearts, so that the shot fired during the pause can be seen to land only after
// it: the hearts are still five while the arrow hangs and four once time runs.
TEST_F(ScreensScenarioTest, EscapePausesTheLevelAndTheMenuResumesOrLeavesWithTheRunKept) {
    StartWithRules({5, 20});
    Tap(Key::Escape);
    Frames(1);
    ASSERT_TRUE(UIPauseMenu::isVisible());
    EXPECT_TRUE(GameRules::isPaused);
    EXPECT_EQ(Time::timeScale, 0);
    // Everything waits: a shot in flight and the knight's keys.
    Shoot();
    GameObject* arrow = World::Get().FindObjectsOfType<Bullet>().at(0)->gameObject();
    const Vector3 arrowAt = arrow->transform()->position(), at = At();
    Hold(Key::D);
    Play(60);
    Release(Key::D);
    // Exact equality is right here: with a time scale of 0 neither the arrow nor the knight may
    // move at all over the 60 frames.
    EXPECT_EQ(arrow->transform()->position(), arrowAt) << "the shot hangs in the air";
    EXPECT_EQ(At(), at);
    Tap(Key::Escape);
    Frames(1);
    EXPECT_FALSE(UIPauseMenu::isVisible());
    EXPECT_EQ(Time::timeScale, 1);
    Play(60);
    EXPECT_EQ(knight->hearts(), 4) << "time runs again";

    // Leave to the menu: the question takes Escape first, then yes leaves.
    ASSERT_TRUE(TapUi("PauseMenuUI/PauseButton"));
    ASSERT_TRUE(UIPauseMenu::isVisible());
    ASSERT_TRUE(TapUi("PauseMenuUI/MainPanel/Panel/ToMenu"));
    ASSERT_TRUE(UIModalPanelsManager::isVisible());
    // Two panels are open, the question above the pause menu. Escape must close only the question;
    // if the same press reached the menu too, the level would resume.
    Tap(Key::Escape);
    Frames(1);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_TRUE(UIPauseMenu::isVisible()) << "one press, one answer";
    LevelGenerator::CompletedLevels = 3;
    ASSERT_TRUE(TapUi("PauseMenuUI/MainPanel/Panel/ToMenu"));
    ASSERT_TRUE(TapUi("ModalPanels/MainPanel/Modal/Yes"));
    EXPECT_EQ(LevelGenerator::CompletedLevels, 0);
    ASSERT_TRUE(WaitForLoad("Menu"));
    Frames(2);
    // Leaving from the pause menu clears the count of completed levels but keeps the run, whereas
    // giving up on the death screen wipes it.
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), 5) << "the run stays saved";
    EXPECT_EQ(Time::timeScale, 1);
    // The menu opens on the adventure, whose start continues the run.
    ASSERT_TRUE(Ui("Canvas/AdventureWindow")->activeInHierarchy());
    ASSERT_TRUE(TapUi("Canvas/AdventureWindow/Panel/Start"));
    WaitForLevel();
    EXPECT_EQ(GameRules::currentLevelID(), 5);
    WalksRight();
}

TEST_F(ScreensScenarioTest, ThePauseMenuShowsTheSpellsAndStoresItsSwitches) {
    // Hearts 6, gold 0, then knives 2, immortals 1 and jumps 3. Pips count from 0, so level 2
    // fills Pip0 and Pip1 and leaves Pip2 an empty slot, while level 3 fills Pip2 as well.
    StartWithRules({6, 0, 2, 1, 3});
    ASSERT_TRUE(TapUi("PauseMenuUI/PauseButton"));
    auto sprite = [&](const std::string& pip) {
        return Ui("PauseMenuUI/MainPanel/Panel/" + pip)->GetComponent<Image>()->sprite.name();
    };
    EXPECT_EQ(sprite("Knives/Pip0"), "ui/knife_icon");
    EXPECT_EQ(sprite("Knives/Pip1"), "ui/knife_icon");
    EXPECT_EQ(sprite("Knives/Pip2"), "ui/slot") << "knives level 2 of 3";
    EXPECT_EQ(sprite("Immortals/Pip0"), "ui/shield");
    EXPECT_EQ(sprite("Immortals/Pip1"), "ui/slot");
    EXPECT_EQ(sprite("Jumps/Pip2"), "ui/control_jump");
    ASSERT_TRUE(TapUi("PauseMenuUI/MainPanel/Panel/Switches/Blood"));
    ASSERT_TRUE(TapUi("PauseMenuUI/MainPanel/Panel/Switches/Music"));
    // Each default is the opposite of the expected answer, so a setting that was never stored
    // fails the check.
    EXPECT_FALSE(Profiler::GetSettingValueAsBool("ToggleBlood", true));
    EXPECT_FALSE(Profiler::GetSettingValueAsBool("ToggleMusic", true));
    EXPECT_TRUE(Profiler::GetSettingValueAsBool("ToggleSound", false));
    EXPECT_FALSE(GameRules::isBloodEnabled);
    EXPECT_FALSE(SoundManager::isMusic);
    EXPECT_TRUE(SoundManager::isSound);
    ASSERT_TRUE(TapUi("PauseMenuUI/MainPanel/Panel/Resume"));
    EXPECT_FALSE(UIPauseMenu::isVisible());
    // These switches are static and outlive the test, so they are turned on again for the tests
    // that follow.
    GameRules::isBloodEnabled = SoundManager::isMusic = true;
}

TEST_F(ScreensScenarioTest, RestartFromThePauseMenuStartsANewRunAtTheFirstLevel) {
    // Gold 80 and knives level 2 are there to be lost: a restart that kept the run would show them
    // in the new level in place of zeros.
    StartWithRules({4, 80, 2});
    ASSERT_TRUE(TapUi("PauseMenuUI/PauseButton"));
    ASSERT_TRUE(TapUi("PauseMenuUI/MainPanel/Panel/Restart"));
    EXPECT_EQ(testutil::ModalTitle(), Lexicon::GetDef("UI.Modal.RestartTitle"));
    ASSERT_TRUE(TapUi("ModalPanels/MainPanel/Modal/Yes"));
    WaitForLevel();
    EXPECT_EQ(GameRules::currentLevelID(), 0);
    EXPECT_EQ(knight->gold(), 0);
    EXPECT_EQ(knight->knivesLevel(), 0);
}

TEST_F(ScreensScenarioTest, AVideoRevivalBehindTheGameOverPanelStillWinsAtTheExitDoor) {
    StartWithRules({1});
    ToEndRoom();
    auto* door = Find("ExitDoor")->GetComponent<ExitDoor>();
    DownToGameOver();
    // Called directly, since a knight who is down cannot walk to the door. The door must stay
    // unused, or it could not give the victory later.
    door->CharacterEnter(knight->gameObject());  // touched behind the panel
    EXPECT_FALSE(door->used()) << "no victory to take: the door waits";
    ASSERT_TRUE(TapUi("GameOverUI/Panel/Video"));
    ASSERT_TRUE(PlayUntil([&] { return !knight->isGameOver(); }, 120));
    WaitSlides();
    Play(60);
    // Being back in room 0 is also what ToEndRoom needs to take him through both crossings again.
    EXPECT_EQ(knight->currentLevelBoxID, 0) << "revived at the last lit brazier";
    ToEndRoom();
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return door->used(); }));
    EXPECT_TRUE(knight->isVictory);
    Frames(2);
    EXPECT_TRUE(UILevelEnd::isVisible()) << "the level is won";
    // The stored level moves from 5 to 6 when the level is won.
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), 6);
}

TEST_F(ScreensScenarioTest, TheLevelEndsMenuAnsweredBothWaysThenContinueAndTheKnightWalks) {
    StartWithRules();
    ToEndRoom();
    auto* door = Find("ExitDoor")->GetComponent<ExitDoor>();
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return door->used(); }));
    // The screen is visible while its statistics still play, so the buttons are tapped only after
    // the animation has ended.
    ASSERT_TRUE(PlayUntil([] { return UILevelEnd::isVisible() && !UILevelEnd::levelEnd->isAnimating(); }, 400));
    ASSERT_TRUE(TapUi("LevelEndUI/MainPanel/Statistics/ExitMenu"));
    ASSERT_TRUE(TapUi("ModalPanels/MainPanel/Modal/No"));
    ASSERT_TRUE(TapUi("LevelEndUI/MainPanel/Statistics/ExitMenu"));
    Tap(Key::Escape);
    Frames(1);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_TRUE(UILevelEnd::isVisible());
    // The question was refused once by button and once by Escape, and the empty name shows that
    // neither asked for a scene.
    EXPECT_EQ(LoadingSceneManager::lastLoadedLevel, "") << "no answer loaded anything";
    ASSERT_TRUE(TapUi("LevelEndUI/MainPanel/Statistics/Continue"));
    WaitForLevel();
    EXPECT_EQ(GameRules::currentLevelID(), 6);
    EXPECT_EQ(Time::timeScale, 1);
    WalksRight();
}

TEST_F(ScreensScenarioTest, TheLevelEndsMenuYesGoesToTheMenuWithTheWonLevelSaved) {
    StartWithRules();
    ToEndRoom();
    auto* door = Find("ExitDoor")->GetComponent<ExitDoor>();
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return door->used(); }));
    ASSERT_TRUE(PlayUntil([] { return UILevelEnd::isVisible() && !UILevelEnd::levelEnd->isAnimating(); }, 400));
    ASSERT_TRUE(TapUi("LevelEndUI/MainPanel/Statistics/ExitMenu"));
    ASSERT_TRUE(TapUi("ModalPanels/MainPanel/Modal/Yes"));
    ASSERT_TRUE(WaitForLoad("Menu"));
    // The win was stored as level 6, and going to the menu instead of continuing must not take it
    // back.
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), 6);
}

}  // namespace
