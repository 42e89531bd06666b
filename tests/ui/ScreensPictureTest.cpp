// The pop-up screens drawn headless over the showcase room in English, Russian and Chinese and kept as PNGs
// (BRAZIER_SCREENS_SHOTS names a folder to keep them in; else a temporary one), so that anyone can look at them.
// Each picture is checked for what a player must see: the dimmed room, the panel, and its title drawn in full.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "../engine/ui/UiTestUtil.h"
#include "EngineFixture.h"
#include "engine/Display.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/flow/GameRules.h"
#include "data/Lexicon.h"
#include "game/flow/Profiler.h"
#include "game/character/Character.h"
#include "game/flow/GameMetrics.h"
#include "game/level/LevelGenerator.h"
#include "ui/UILevelDeath.h"
#include "ui/UIModalPanelsManager.h"
#include "ui/UIDialogs.h"
#include "ui/UIPauseMenu.h"
#include "ui/UITutorial.h"

using namespace engine;
using namespace game;

namespace {

constexpr int kWidth = 1280, kHeight = 720;
const char* const kLanguages[] = {"english", "russian", "chinesesimplified"};

class ScreensPictureTest : public testutil::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        if (Display::IsOpen()) Display::Close();
    }
    // The showcase room in a headless window, the language's table loaded and the rules in place.
    void OpenRoom(const char* language) {
        Engine::Get().Reset();
        if (!Display::IsOpen()) {
            ASSERT_TRUE(Display::Open(true, kWidth, kHeight, "screens"));
        }
        auto op = SceneManager::Get().LoadScene("Showcase");
        SceneManager::Get().Update();
        ASSERT_FALSE(op->failed);
        Profiler::SetSettingStringValue("Language", language);
        Spawn("system/Lexicon");
        GameRules* rules = GameObject::Create("GameRules")->AddComponent<GameRules>();
        rules->isFocused = true;
        Frames(1);
        rules->StopAllRoutines();
        Frames(2);
        room = uitest::ReadScreen();
    }
    static std::string ShotPath(const std::string& name) {
        const char* dir = std::getenv("BRAZIER_SCREENS_SHOTS");
        std::filesystem::path folder = dir ? dir : std::filesystem::temp_directory_path() / "brazier-screens";
        std::filesystem::create_directories(folder);
        return (folder / (name + ".png")).string();
    }
    // Pixels inside an element's screen rect for which `pred` holds.
    template <class Pred>
    static int Count(const uitest::Pixels& p, const UIRect* r, Pred pred) {
        Rect s = r->screenRect();
        int n = 0;
        for (int y = std::max(0, static_cast<int>(kHeight - s.yMax())); y < std::min(kHeight, static_cast<int>(kHeight - s.y)); ++y)
            for (int x = std::max(0, static_cast<int>(s.x)); x < std::min(kWidth, static_cast<int>(s.xMax())); ++x)
                n += pred(p.At(x, y));
        return n;
    }
    // Saves the frame and checks that the room is dimmed and that `title` is drawn, inside its rect, with
    // nothing of it cut off: its measured height fits the rect.
    void Check(const std::string& name, Text* title) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Display::SaveScreenshot(ShotPath(name)));
        uitest::Pixels shown = uitest::ReadScreen();
        SDL_Color before = room.At(20, 20), after = shown.At(20, 20);
        EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b) << "the shade dims the room";
        ASSERT_NE(title, nullptr);
        UIRect* r = title->gameObject()->GetComponent<UIRect>();
        auto bright = [](SDL_Color c) { return std::max({c.r, c.g, c.b}) > 180; };
        EXPECT_GT(Count(shown, r, bright), 200) << "the title is drawn";
        EXPECT_LE(title->preferredHeight(), r->size().y + 1) << "the title fits its rect";
    }

    uitest::Pixels room;
};

TEST_F(ScreensPictureTest, TheConfirmationAndTheHelpBox) {
    for (const char* language : kLanguages) {
        OpenRoom(language);
        Spawn("ui/ModalPanels");
        Frames(1);
        UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Modal.BrazierLightTitle"),
                                        Lexicon::GetDef("UI.Modal.BrazierLightDesc"), nullptr);
        Frames(2);
        UIModalPanelsManager* m = UIModalPanelsManager::manager.get();
        Check(std::string("modal_") + language, m->modalTitle.get());
        UIRect* body = m->modalText->gameObject()->GetComponent<UIRect>();
        EXPECT_LE(m->modalText->preferredHeight(), body->size().y + 1) << language << ": the text fits";
        UIModalPanelsManager::ShowHelpBox(Lexicon::GetDef("UI.Modal.CrystalXGoldTitle"),
                                          Lexicon::GetDef("UI.Modal.CrystalXGoldDesc"), nullptr);
        Frames(2);
        Check(std::string("helpbox_") + language, m->helpBoxTitle.get());
    }
}

TEST_F(ScreensPictureTest, TheFirstTutorialCard) {
    for (const char* language : kLanguages) {
        OpenRoom(language);
        Spawn("ui/Tutorial");
        Frames(1);
        UITutorial::ShowTutorial(Lexicon::GetDef("Tutorial.Move.Title"), Lexicon::GetDef("Tutorial.Move.Text"), nullptr, {});
        Frames(2);
        UITutorial* card = UITutorial::manager.get();
        ASSERT_NE(card, nullptr);
        Check(std::string("tutorial_") + language, card->tutorialTitle.get());
        UIRect* body = card->tutorialText->gameObject()->GetComponent<UIRect>();
        EXPECT_LE(card->tutorialText->preferredHeight(), body->size().y + 1) << language << ": the text fits";
    }
}

TEST_F(ScreensPictureTest, TheDeathScreenWithItsRevivalOffer) {
    for (const char* language : kLanguages) {
        OpenRoom(language);
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        GameMetrics::AwakeMetrics();
        GameMetrics::SetValue("Kills", 14);
        GameMetrics::AddValue("Gold", 230);
        GameRules::SetCurrentLevelData(3);
        LevelGenerator::levelTime = 412;
        GameObject::Create("Knight")->AddComponent<Character>();
        Character::RespawnCharacter({0, -90, 0}, 0, 45, 0, 0, 0, "", "");
        Spawn("ui/ModalPanels");
        GameObject* screen = Spawn("ui/LevelDeath");
        Frames(1);
        UILevelDeath::Show();
        Frames(60 * 5);  // the banner, then the count
        Check(std::string("death_") + language,
              screen->transform()->Find("MainPanel/Statistics/UI.Game.GameOverTitle")->gameObject()->GetComponent<Text>());
        UILevelDeath::levelDeath->OnReviveButton();
        Frames(2);
        Check(std::string("death_revive_") + language,
              screen->transform()->Find("MainPanel/ReviveSelector/UI.Game.Revive")->gameObject()->GetComponent<Text>());
        GameRules::SetCurrentLevelData(0);
        LevelGenerator::levelTime = 0;
    }
}

TEST_F(ScreensPictureTest, ThePauseMenu) {
    for (const char* language : kLanguages) {
        OpenRoom(language);
        GameObject::Create("Knight")->AddComponent<Character>();
        Character::RespawnCharacter({0, -90, 0}, 4, 45, 2, 1, 3, "", "");
        GameObject* menu = Spawn("ui/PauseMenu");
        Frames(1);
        UIPauseMenu::pauseMenu->ShowPauseMenu();
        Frames(2);
        Check(std::string("pause_") + language,
              menu->transform()->Find("MainPanel/Panel/UI.Game.Pause")->gameObject()->GetComponent<Text>());
    }
}

TEST_F(ScreensPictureTest, TheConversationOnBothSides) {
    for (const char* language : kLanguages) {
        OpenRoom(language);
        GameObject* screen = Spawn("ui/Dialogs");
        Frames(1);
        // The longest lines the game speaks, first on the left and then on the right.
        UIDialogs::ShowDialog({{"King", 1, false}, {"CursedShell", 9, true}}, nullptr);
        Frames(70);  // the line fades in over a second, the skip bar slides up
        UIDialogs* d = UIDialogs::manager.get();
        Check(std::string("dialog_left_") + language, d->leftSpeakerName.get());
        // Wrapped to its rect's width, a text fits when it needs no more height than the rect has.
        auto fits = [&](Text* t) {
            ASSERT_NE(t, nullptr);
            UIRect* r = t->gameObject()->GetComponent<UIRect>();
            EXPECT_LE(t->preferredHeight(), r->size().y + 1) << language << ": '" << t->text << "' fits";
        };
        fits(d->leftSpeakerText.get());
        fits(screen->transform()->Find("TapToSkip/UI.Screens.TapToSkip")->gameObject()->GetComponent<Text>());
        d->OnTap();
        Frames(70);
        Check(std::string("dialog_right_") + language, d->rightSpeakerName.get());
        fits(d->rightSpeakerText.get());
        EXPECT_FALSE(d->leftSpeakerObject->activeSelf()) << "one side speaks at a time";
    }
}

}  // namespace
