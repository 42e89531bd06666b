// The pause rule with the real screens: every panel that counts as pause stops game time while it shows (the
// time scale is 0), and time runs again (scale 1) as soon as the last of them closes.
#include <functional>

#include "EngineFixture.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "game/character/Character.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/progression/UICharacterSpellsManager.h"
#include "publisher/UIADLoading.h"
#include "publisher/UIAuthProcess.h"
#include "ui/UILevelDeath.h"
#include "ui/UILevelEnd.h"
#include "ui/UIModalPanelsManager.h"
#include "ui/UIPauseMenu.h"
#include "ui/UITutorial.h"

using namespace engine;
using namespace game;

namespace {

// Puts the real screens into one scene with GameRules and checks after each change that the pause
// flag and the time scale agree.
class PauseTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Profiler::SetSettingStringValue("Language", "english");
        Spawn("system/Lexicon");
        rules = GameObject::Create("GameRules")->AddComponent<GameRules>();
        // A game in the background counts as paused, so without focus the first check, with
        // nothing open, would fail.
        rules->isFocused = true;
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        GameMetrics::AwakeMetrics();
        GameObject::Create("Knight")->AddComponent<Character>();
        Character::RespawnCharacter({0, 0, 0}, 3, 0, 0, 0, 0, "", "");
        // The panels are reached through their static managers, so each template must be spawned
        // before a test opens its screen. The message names the one that failed.
        for (const char* t : {"ui/ModalPanels", "ui/PauseMenu", "ui/LevelDeath", "ui/LevelEnd", "ui/Tutorial", "ui/SpellsWindow"})
            ASSERT_NE(Spawn(t), nullptr) << t;
        Frames(1);
        rules->StopAllRoutines();  // no boot here
    }
    void TearDown() override {
        // These flags are static and not part of any spawned screen. Left on by a failed test,
        // they would keep the following ones paused.
        GameRules::isForcedPause = UIADLoading::visible = UIAuthProcess::visible = false;
        EngineTest::TearDown();
    }
    // After a frame: paused with time stopped, or running at full speed.
    void ExpectPaused(bool paused, const std::string& what) {
        // The pause is worked out during a frame, so one has to pass between a change and its
        // check.
        Frames(1);
        EXPECT_EQ(GameRules::isPaused, paused) << what;
        EXPECT_EQ(Time::timeScale, paused ? 0.0f : 1.0f) << what;
    }
    GameRules* rules = nullptr;
};

TEST_F(PauseTest, EveryPanelThatCountsAsPauseStopsGameTimeUntilItCloses) {
    // Pairs the way to open a screen with the way to close it, so that one loop can put all of
    // them through the same checks.
    struct Panel {
        const char* name;
        std::function<void()> open, close;
    };
    // Builds the pair for a pause source that is a plain flag. The lambdas refer to the caller's
    // static variable, so they stay valid after this helper returns; the empty name is dropped
    // because only open and close are taken.
    auto flag = [](bool& f) { return Panel{"", [&f] { f = true; }, [&f] { f = false; }}; };
    Panel panels[] = {
        {"confirmation", [] { UIModalPanelsManager::ShowModal("Q", "", nullptr); },
         [] { UIModalPanelsManager::manager->OnAnswerModalDialog(false); }},
        {"help box", [] { UIModalPanelsManager::ShowHelpBox("H", "", nullptr); },
         [] { UIModalPanelsManager::manager->OnCloseHelpBox(); }},
        {"pause menu", [] { UIPauseMenu::pauseMenu->ShowPauseMenu(); }, [] { UIPauseMenu::pauseMenu->HidePauseMenu(); }},
        {"death screen",
         [] {
             UILevelDeath::Show();
             // 70 frames are about 1.17 seconds, just past the wait.
             Frames(70);  // its panel comes after a second of real time
         },
         [] { UILevelDeath::Hide(); }},
        {"tutorial card", [] { UITutorial::ShowTutorial("T", "", nullptr, {}); }, [] { UITutorial::manager->OnClose(); }},
        {"forced pause", flag(GameRules::isForcedPause).open, flag(GameRules::isForcedPause).close},
        {"advert loading", flag(UIADLoading::visible).open, flag(UIADLoading::visible).close},
        {"signing in", flag(UIAuthProcess::visible).open, flag(UIAuthProcess::visible).close},
        {"spells", [] { UICharacterSpellsManager::Show(); }, [] { UICharacterSpellsManager::manager->CloseWindow(); }},
    };
    ExpectPaused(false, "nothing open");
    // One panel is closed before the next opens, so a pause that is not released fails under the
    // name of its own panel.
    for (const Panel& p : panels) {
        p.open();
        ExpectPaused(true, p.name);
        p.close();
        ExpectPaused(false, std::string(p.name) + " closed");
    }
    // The level-end screen never closes by itself; it pauses from the first frame it shows.
    UILevelEnd::Show();
    ExpectPaused(true, "level end");
}

TEST_F(PauseTest, TimeRunsAgainOnlyWhenTheLastOfSeveralPanelsCloses) {
    UIPauseMenu::pauseMenu->ShowPauseMenu();
    UIModalPanelsManager::ShowModal("Leave?", "", nullptr);
    ExpectPaused(true, "menu and question");
    // Closing the question leaves one reason to pause, the menu, so the scale must stay at 0. It
    // returns to 1 when the menu goes too.
    UIModalPanelsManager::manager->OnAnswerModalDialog(false);
    ExpectPaused(true, "the menu is still open");
    UIPauseMenu::pauseMenu->HidePauseMenu();
    ExpectPaused(false, "all closed");
    // Losing focus is a reason to pause like any panel, even with nothing on the screen.
    rules->OnApplicationFocus(false);
    ExpectPaused(true, "in the background");
    rules->OnApplicationFocus(true);
    ExpectPaused(false, "back");
}

}  // namespace
