// The "Menu" scene as shipped: its page of buttons, the language button that relabels the page and stores the
// choice, the click sound of every button, the menu tune, the exit button, and the way there from the boot.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TempDir.h"
#include "audio/MusicManager.h"
#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameRules.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/Profiler.h"
#include "ui/UIMainMenu.h"

using namespace engine;
using namespace game;

namespace {

// The lookups below build full scene paths from this prefix, for example "Canvas/MainPage" +
// "/Buttons/" + "Shop".
constexpr const char* kPage = "Canvas/MainPage";
// These are object names, not labels, so they stay valid after a language change. Their order is
// also the order expected on screen from top to bottom, and the English captions in the first test
// are paired with them by index.
constexpr const char* kButtons[] = {"Adventure", "Shop", "Achievements", "Settings", "Leaderboard", "Exit"};

// Runs each test against a settings file in a temporary directory, with English stored before the
// scene loads so that the expected captions are known. The helpers read texts and tap buttons by
// scene path.
class MainMenu : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UISystem::Get().ResetPointers();
        LoadingSceneManager::loadingInProgress = false;
        // The store is opened before the two settings are written, so they go into this test's
        // file. A failure here also keeps the test body from running.
        ASSERT_TRUE(SettingsStore::Get().Open(store));
        // The player chose English earlier; detection does not run again.
        Profiler::SetSettingStringValue("Language", "english");
        Profiler::SetSettingBoolValue("SettingsDetected", true);
    }
    // The scene goes first, then the state that outlives it. The quit request has to be cleared
    // because the exit test leaves it set, and the sound test expects it unset.
    void TearDown() override {
        EngineTest::TearDown();
        UISystem::Get().ResetPointers();
        Application::ResetQuit();
        // Closing comes before clearing: cleared after the close, the values vanish from memory
        // while the file keeps them, as the language test shows by reopening it.
        SettingsStore::Get().Close();
        SettingsStore::Get().DeleteAll();
    }
    void LoadMenu() {
        auto op = SceneManager::Get().LoadScene("Menu");
        // Three frames let the requested load finish and the new objects start; the operation is
        // then checked for both completion and failure, with its own error as the message.
        Frames(3);
        ASSERT_TRUE(op->isDone && !op->failed) << op->error;
    }
    // When the object or its text component is not there, the returned string names the path, so a
    // failed comparison says which lookup went wrong.
    static std::string TextOf(const std::string& path) {
        GameObject* go = GameObject::Find(path);
        Text* t = go ? go->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    static std::string Title() { return TextOf(std::string(kPage) + "/UI.Menu.Title"); }
    // The caption object is named after its lexicon key, so the button name appears twice:
    // Label("Shop") reads "Canvas/MainPage/Buttons/Shop/UI.Menu.Shop".
    static std::string Label(const char* button) {
        return TextOf(std::string(kPage) + "/Buttons/" + button + "/UI.Menu." + button);
    }
    // The result of the tap is kept while one more frame runs, so callers see the page after it
    // has reacted.
    static bool TapAt(const std::string& path) {
        bool ok = Input::Tap(GameObject::Find(path));
        Frames(1);
        return ok;
    }
    // A sound that has not been created, or has no audio source, counts as silent.
    static bool PanelOnSounds() {
        SoundObject* s = SoundObject::GetSingleton("PanelOn");
        return s && s->audioSource && s->audioSource->isPlaying();
    }

    // This must stay above the store path: members are initialised in declaration order, and the
    // path is built from the directory.
    testutil::TempDir dir;
    std::string store = dir.File("profile.db");
};

TEST_F(MainMenu, ShowsTheTitleAndTheColumnOfButtonsInEnglishWithoutLoadErrors) {
    // Capturing starts before the load, so errors logged while the scene is built are included.
    testutil::LogCapture log;
    LoadMenu();
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_EQ(Title(), "Brazier");
    const std::vector<std::string> english = {"Adventure", "Shop", "Achievements", "Settings", "Leaderboard", "Exit"};
    for (std::size_t i = 0; i < english.size(); ++i) {
        GameObject* b = GameObject::Find(std::string(kPage) + "/Buttons/" + kButtons[i]);
        ASSERT_NE(b, nullptr) << kButtons[i];
        EXPECT_NE(b->GetComponent<Button>(), nullptr);
        EXPECT_EQ(Label(kButtons[i]), english[i]);
    }
    // The buttons stand in a column, top to bottom in that order, each inside the window.
    float lastY = 1e9f;
    // Screen y grows upwards, so each button must lie strictly below the one before. The starting
    // value of 1e9 lets the first button pass.
    for (const char* name : kButtons) {
        Rect r = GameObject::Find(std::string(kPage) + "/Buttons/" + name)->GetComponent<UIRect>()->screenRect();
        EXPECT_LT(r.y, lastY) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.yMax(), 1080) << name;
        lastY = r.y;
    }
    ASSERT_NE(UIMainMenu::mainMenu.get(), nullptr);
}

// The button steps through a cycle, from English to Russian to Chinese and back to English. Each
// tap is checked in the stored setting as well as in three texts on the page.
TEST_F(MainMenu, TheLanguageButtonRelabelsEveryTextAndStoresTheChoice) {
    LoadMenu();
    // One row holds what a single tap must produce. The rows have to follow the cycle, because
    // each tap continues from the language the previous one left.
    struct Step {
        const char* stored;
        const char* title;
        const char* exit;
        const char* languageName;
    };
    const Step steps[] = {
        {"russian", "Жаровня", "Выход", "Русский"},
        {"chinesesimplified", "火盆", "退出", "简体中文"},
        {"english", "Brazier", "Exit", "English"},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(TapAt(std::string(kPage) + "/Language")) << s.stored;
        EXPECT_EQ(Profiler::GetSettingValue("Language"), s.stored);
        EXPECT_EQ(Title(), s.title);
        EXPECT_EQ(Label("Exit"), s.exit);
        EXPECT_EQ(TextOf(std::string(kPage) + "/Language/UI.Settings.LanguageName"), s.languageName);
    }
    // The choice is saved: the next start of the game reads Chinese from the file.
    ASSERT_TRUE(TapAt(std::string(kPage) + "/Language"));
    // Two taps from English lead through Russian to Chinese, a value that differs from the one
    // SetUp stored, so reading it back proves that the taps were saved.
    ASSERT_TRUE(TapAt(std::string(kPage) + "/Language"));
    // Close, clear and reopen act as a restart: with the values in memory gone, the language can
    // only come from the file.
    SettingsStore::Get().Close();
    SettingsStore::Get().DeleteAll();
    ASSERT_TRUE(SettingsStore::Get().Open(store));
    EXPECT_EQ(Profiler::GetSettingValue("Language"), "chinesesimplified");
}

TEST_F(MainMenu, EveryButtonPlaysPanelOnAndTheMenuTunePlays) {
    LoadMenu();
    SoundObject* music = SoundObject::GetSingleton("Music");
    ASSERT_TRUE(music && music->audioSource);
    EXPECT_TRUE(music->audioSource->isPlaying());
    // The clip and the tune carry different names: the clip "music/Menu" plays while the manager
    // reports "Main".
    EXPECT_EQ(music->audioSource->clip.name(), "music/Menu");
    EXPECT_EQ(MusicManager::musicName(), "Main");

    std::vector<std::string> paths;
    // Exit is left out because tapping it requests a quit, and the end of this test checks that no
    // other button does.
    for (const char* name : kButtons)
        if (std::string(name) != "Exit") paths.push_back(std::string(kPage) + "/Buttons/" + name);
    paths.push_back(std::string(kPage) + "/Language");
    for (const std::string& path : paths) {
        // The sound left over from the previous tap, or from the button that closed its window, is
        // stopped first. Otherwise it could pass for the sound of this tap.
        SoundObject::GetSingleton("PanelOn")->Stop();
        Frames(1);
        ASSERT_FALSE(PanelOnSounds());
        ASSERT_TRUE(TapAt(path)) << path;
        EXPECT_TRUE(PanelOnSounds()) << path;
        // The leaderboard opens its window over the page, the others open a window or the settings instead
        // of it; each has its way back.
        if (path.ends_with("/Leaderboard")) {
            // This window is looked up at its own root, while the others lie under Canvas. Each
            // must be closed again so that the next button of the page can be tapped.
            ASSERT_TRUE(TapAt("Leaderboard/Panel/Close"));
        }
        if (path.ends_with("/Adventure")) {
            ASSERT_TRUE(TapAt("Canvas/AdventureWindow/Panel/Back"));
        }
        if (path.ends_with("/Shop")) {
            ASSERT_TRUE(TapAt("Canvas/ShopWindow/Panel/Back"));
        }
        if (path.ends_with("/Achievements")) {
            ASSERT_TRUE(TapAt("Canvas/AchievementsWindow/Panel/Back"));
        }
        if (path.ends_with("/Settings")) {
            ASSERT_TRUE(TapAt("Canvas/Settings/Panel/Save"));
        }
    }
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(MainMenu, ExitQuitsTheGame) {
    LoadMenu();
    ASSERT_TRUE(TapAt(std::string(kPage) + "/Buttons/Exit"));
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(MainMenu, AdventureOpensItsWindowWhoseStartBeginsTheRunInTheGameScene) {
    LoadMenu();
    GameObject::Create("Rules")->AddComponent<game::GameRules>();
    ASSERT_TRUE(TapAt(std::string(kPage) + "/Buttons/Adventure"));
    // The first tap must only open the window. The loading flag, cleared in SetUp, changes with
    // the second tap, which also records "Game" as the level.
    EXPECT_FALSE(game::LoadingSceneManager::loadingInProgress) << "the adventure's window comes first";
    ASSERT_TRUE(TapAt("Canvas/AdventureWindow/Panel/Start"));
    EXPECT_TRUE(game::LoadingSceneManager::loadingInProgress);
    EXPECT_EQ(game::LoadingSceneManager::lastLoadedLevel, "Game");
}

// The real way in: the boot scene, three seconds, the loading scene again, the menu.
TEST_F(MainMenu, TheBootReachesAMenuWhoseTextsAndSoundsWork) {
    testutil::LogCapture log;
    // Consent was given on an earlier start: the boot goes on to the menu.
    SettingsStore::Get().SetString("Lumo_Priva", "1");
    SceneManager::Get().LoadScene("LoadingScene");
    SceneManager::Get().Update();
    // 240 frames are four seconds at 60 frames a second: the three seconds of the boot and one
    // more for the scene changes around them.
    Frames(60 * 4);
    ASSERT_NE(GameObject::Find(kPage), nullptr);
    EXPECT_EQ(Title(), "Brazier");
    ASSERT_TRUE(TapAt(std::string(kPage) + "/Buttons/Shop"));
    EXPECT_TRUE(PanelOnSounds());
    ASSERT_TRUE(TapAt("Canvas/ShopWindow/Panel/Back"));
    // One tap from the stored English gives Russian, which shows that the lexicon also works in a
    // menu reached through the boot.
    ASSERT_TRUE(TapAt(std::string(kPage) + "/Language"));
    EXPECT_EQ(Title(), "Жаровня");
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

}  // namespace
