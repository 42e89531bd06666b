// The authored level-end screen: the victory shows it and pauses the game, the banner and the statistics run on
// real time, and its buttons load the next level or the menu; and the screen drawn headless over a room.
#include <cstdlib>
#include <filesystem>

#include "../engine/ui/UiTestUtil.h"
#include "EngineFixture.h"
#include "audio/SoundObject.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/character/Character.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "ui/UIControlls.h"
#include "ui/UILevelEnd.h"
#include "ModalPanelsFixture.h"
#include "ui/UIModalPanelsManager.h"

using namespace engine;
using namespace game;

namespace {

// Fixture for the level-end tests. SetUp puts known values into the static state and builds the
// rules, metrics, character, level-end screen and modal panels. The helpers then read the spawned
// objects by path, so a test sees the same hierarchy a player would. Tests drive time themselves
// through Frames.
class LevelEndTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UISystem::Get().ResetPointers();
        LoadingSceneManager::loadingInProgress = false;
        // These members are static and outlive a test, so each test starts by clearing what an
        // earlier one may have left.
        LoadingSceneManager::lastLoadedLevel.clear();
        // The count must start at zero, because a test compares it with an exact number of calls.
        UILevelEnd::shownCount = 0;
        // The tests compare whole English sentences such as "Level 5 cleared", so the language is
        // fixed here.
        Profiler::SetSettingStringValue("Language", "english");
        Spawn("system/Lexicon");
        GameRules* rules = GameObject::Create("GameRules")->AddComponent<GameRules>();
        rules->isFocused = true;
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        GameMetrics::AwakeMetrics();
        // The on-screen controls the screen hides.
        GameObject* controls = GameObject::Create("Controls");
        controls->AddComponent<UIControlls>()->controllsGroup = GameObject::Create("Buttons");
        GameObject::Create("Knight")->AddComponent<Character>();
        Character::RespawnCharacter({0, 0, 0}, 5, 77, 0, 0, 0, "", "");
        GameRules::SetCurrentLevelData(4);
        // The fraction is deliberate: 187.6 seconds is 3 minutes and 7.6 seconds, and the finished
        // screen must show 00:03:07, cut down and not rounded up.
        LevelGenerator::levelTime = 187.6f;
        GameMetrics::SetValue("Kills", 12);
        GameMetrics::AddValue("Items", 3);
        GameMetrics::AddValue("Gold", 40);
        screenObject = Spawn("ui/LevelEnd");
        ASSERT_NE(screenObject, nullptr);
        modalObject = Spawn("ui/ModalPanels");
        ASSERT_NE(modalObject, nullptr);
        screen = UILevelEnd::levelEnd.get();
        ASSERT_NE(screen, nullptr) << "the template carries the screen";
        Frames(1);
        rules->StopAllRoutines();  // no boot here: the rules must not move on to the menu
    }
    // The time scale, loading flag, level data and level time are static, so they are put back for
    // whichever test runs next. The display is closed only if a test opened it.
    void TearDown() override {
        Time::timeScale = 1;
        LoadingSceneManager::loadingInProgress = false;
        GameRules::SetCurrentLevelData(0);
        LevelGenerator::levelTime = 0;
        EngineTest::TearDown();
        if (Display::IsOpen()) Display::Close();
    }
    // Finds an object by its path below the spawned screen, or null when the path does not exist.
    // It reads screenObject, so a test that resets the engine must spawn the screen again and
    // reassign that member first.
    GameObject* At(const std::string& path) const {
        Transform* t = screenObject->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    std::string TextAt(const std::string& path) const {
        GameObject* g = At(path);
        return g && g->GetComponent<Text>() ? g->GetComponent<Text>()->text : "<none>";
    }
    // The order of the rows is fixed and the tests index into it: 0 is the time, 2 the enemies.
    std::vector<std::string> Values() const {
        std::vector<std::string> v;
        for (const char* row : {"Time", "Levels", "Enemies", "Items", "Gold"})
            v.push_back(TextAt(std::string("MainPanel/Statistics/") + row + "/Value"));
        return v;
    }
    // Looked up by name at every call, since the tests ask for it only after a button has started
    // a load.
    LoadingSceneManager* Loader() const {
        GameObject* g = GameObject::Find("LoadingManager");
        return g ? g->GetComponent<LoadingSceneManager>() : nullptr;
    }
    GameObject* Modal(const std::string& path) const {
        Transform* t = modalObject->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Plain pointers filled by SetUp; they keep nothing alive.
    GameObject* screenObject = nullptr;
    GameObject* modalObject = nullptr;
    UILevelEnd* screen = nullptr;
};

TEST_F(LevelEndTest, HiddenUntilTheVictoryShowsItAndPausesTheGame) {
    EXPECT_FALSE(UILevelEnd::isVisible());
    EXPECT_FALSE(GameRules::isPaused);
    EXPECT_FALSE(At("MainPanel")->activeSelf());
    EXPECT_FALSE(At("MainPanel/Leaderboard")->activeSelf());

    // Taken before the victory so that only the sounds this test causes are counted.
    int soundsBefore = SoundObject::singletonCount;
    GameRules::Victory();
    EXPECT_TRUE(UILevelEnd::isVisible());
    EXPECT_TRUE(screen->isAnimating());
    EXPECT_FALSE(At("MainPanel/Statistics")->activeSelf()) << "the statistics wait for the banner";
    EXPECT_FALSE(UIControlls::controlls()->activeSelf()) << "the on-screen controls are hidden";
    EXPECT_EQ(SoundObject::lastSingletonName, "Victory");
    UILevelEnd::Show();  // a second call while the banner runs starts nothing
    EXPECT_EQ(SoundObject::singletonCount, soundsBefore + 1);
    // Every call counts, even the one that started nothing: one from Victory and one from the
    // direct Show.
    EXPECT_EQ(UILevelEnd::shownCount, 2);
    Frames(1);
    EXPECT_TRUE(GameRules::isPaused);
}

TEST_F(LevelEndTest, TheBannerAndTheStatisticsRunOnRealTimeAndReachTheStoredValues) {
    Time::timeScale = 0;  // the game stands still while the screen shows
    GameRules::Victory();
    Image* banner = At("MainPanel/Victory/Banner")->GetComponent<Image>();
    UIRect* bannerRect = At("MainPanel/Victory")->GetComponent<UIRect>();
    Frames(30);  // halfway through the fade-in
    EXPECT_TRUE(banner->gameObject()->activeSelf());
    // The fade takes about 60 frames, so 30 of them give an alpha near 0.5. With the time scale at
    // 0, a fade on game time would still be at its start.
    EXPECT_NEAR(banner->color.a, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(bannerRect->anchoredPosition.y, 0);
    // With the 30 frames above this makes 106 since the victory, enough for the banner to rest at
    // its final height and the statistics to appear.
    Frames(30 + 15 + 31);  // fade-in ends, the hold, the rise
    EXPECT_FLOAT_EQ(banner->color.a, 1);
    EXPECT_FLOAT_EQ(bannerRect->anchoredPosition.y, 370);
    EXPECT_FLOAT_EQ(At("MainPanel/Victory/Stripe")->GetComponent<UIRect>()->anchoredPosition.y, -90);
    ASSERT_TRUE(At("MainPanel/Statistics")->activeSelf());
    EXPECT_EQ(TextAt("MainPanel/Statistics/LevelVictory"), "Level 5 cleared");

    Frames(60);  // halfway through the count-up
    std::vector<std::string> half = Values();
    // Half of 187.6 seconds is about 94, or 00:01:33. Only the hours and minutes are compared, so
    // a few frames more or less do not matter.
    EXPECT_EQ(half[0].substr(0, 5), "00:01") << half[0];
    EXPECT_NE(half[2], "0");
    EXPECT_NE(half[2], "12");
    EXPECT_TRUE(screen->isAnimating());
    Frames(62);
    EXPECT_FALSE(screen->isAnimating());
    EXPECT_EQ(Values(), (std::vector<std::string>{"00:03:07", "4", "12", "3", "40"}))
        << "the levels count is the finished level's number, the rest the run's metrics";
    EXPECT_TRUE(UILevelEnd::isVisible()) << "the screen stays until the scene goes";

    // Once the routine is over, a new Show runs it again.
    UILevelEnd::Show();
    EXPECT_TRUE(screen->isAnimating());
}

TEST_F(LevelEndTest, ContinueLoadsTheNextLevelAndExitAsksThenLoadsTheMenu) {
    GameRules::Victory();
    // At 120 frames the statistics are up but still counting, so the buttons must already take
    // taps during the count-up.
    Frames(120);  // the buttons come with the statistics
    ASSERT_TRUE(Input::Tap(At("MainPanel/Statistics/ExitMenu")));
    EXPECT_TRUE(UIModalPanelsManager::isVisible());
    EXPECT_EQ(testutil::ModalTitle(), "Back to the menu?");
    Frames(1);
    ASSERT_TRUE(Input::Tap(Modal("MainPanel/Modal/No")));
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_FALSE(LoadingSceneManager::loadingInProgress) << "a refused exit changes nothing";
    EXPECT_TRUE(UILevelEnd::isVisible());

    ASSERT_TRUE(Input::Tap(At("MainPanel/Statistics/ExitMenu")));
    Frames(1);
    ASSERT_TRUE(Input::Tap(Modal("MainPanel/Modal/Yes")));
    EXPECT_EQ(LoadingSceneManager::lastLoadedLevel, "Menu");
    ASSERT_NE(Loader(), nullptr);
    EXPECT_FALSE(Loader()->loadingInstructions) << "nothing runs after the menu loads";

    // The second half starts from an empty engine. SetUp does not run again, so the loading flag
    // is cleared by hand and the needed objects are spawned anew.
    Engine::Get().Reset();
    LoadingSceneManager::loadingInProgress = false;
    Spawn("system/Lexicon");
    GameObject::Create("GameRules")->AddComponent<GameRules>();
    screenObject = Spawn("ui/LevelEnd");
    // Shown directly, without a victory, as no character or metrics were rebuilt after the reset.
    UILevelEnd::Show();
    Frames(120);
    ASSERT_TRUE(Input::Tap(At("MainPanel/Statistics/Continue")));
    EXPECT_EQ(LoadingSceneManager::lastLoadedLevel, "Game");
    ASSERT_NE(Loader(), nullptr);
    // target returns null unless the stored callable is exactly a plain function pointer, so
    // wrapping the generator in a lambda would fail the next check.
    auto* step = Loader()->loadingInstructions.target<void (*)()>();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(*step, &LevelGenerator::GenerateLevel) << "the generator builds the stored next level";
}

TEST_F(LevelEndTest, ShowLeaderboardTogglesItsPanelAndNoScreenMeansNothing) {
    UILevelEnd::ShowLeaderboard(true);
    // activeSelf reads the panel's own flag, so this holds although its parent MainPanel is still
    // hidden.
    EXPECT_TRUE(At("MainPanel/Leaderboard")->activeSelf());
    UILevelEnd::ShowLeaderboard(false);
    EXPECT_FALSE(At("MainPanel/Leaderboard")->activeSelf());

    Destroy(screenObject);
    Frames(1);
    EXPECT_EQ(UILevelEnd::levelEnd.get(), nullptr);
    // With the screen gone, both calls must pass quietly and leave nothing visible.
    UILevelEnd::Show();
    UILevelEnd::ShowLeaderboard(true);
    EXPECT_FALSE(UILevelEnd::isVisible());
}

// The finished screen over the showcase room, written as a PNG (BRAZIER_LEVELEND_PNG names it; else a temp file).
TEST_F(LevelEndTest, TheScreenDrawsOverTheRoom) {
    Engine::Get().Reset();
    const int width = 1280, height = 720;
    ASSERT_TRUE(Display::Open(true, width, height, "levelend"));
    auto op = SceneManager::Get().LoadScene("Showcase");
    SceneManager::Get().Update();
    ASSERT_FALSE(op->failed);
    const char* language = std::getenv("BRAZIER_LEVELEND_LANG");  // to look at the other tables
    Profiler::SetSettingStringValue("Language", language ? language : "english");
    Spawn("system/Lexicon");
    GameRules* rules = GameObject::Create("GameRules")->AddComponent<GameRules>();
    GameObject::Create("Metrics")->AddComponent<GameMetrics>();
    GameMetrics::AwakeMetrics();
    GameMetrics::SetValue("Kills", 27);
    GameMetrics::AddValue("Items", 4);
    GameMetrics::AddValue("Gold", 315);
    GameRules::SetCurrentLevelData(6);
    // 754 seconds is 12 minutes and 34 seconds.
    LevelGenerator::levelTime = 754;
    screenObject = Spawn("ui/LevelEnd");
    Frames(1);
    rules->StopAllRoutines();
    Frames(2);
    // The reference picture has to be read before the victory, while the room is still unshaded.
    auto px = uitest::ReadScreen();
    GameRules::Victory();
    // Forty steps of 0.1 make 4 seconds.
    Frames(40, 0.1f);  // banner up, statistics counted
    const char* out = std::getenv("BRAZIER_LEVELEND_PNG");
    std::string path = out ? out : (std::filesystem::temp_directory_path() / "brazier-levelend.png").string();
    ASSERT_TRUE(Display::SaveScreenshot(path));
    auto shown = uitest::ReadScreen();
    // Counts the pixels inside an object's rectangle that satisfy the predicate. Screen rectangles
    // measure y upwards while pixel rows run downwards, so the rows are flipped: with a height of
    // 720, a rectangle from y 100 to 150 covers rows 570 to 619.
    auto count = [&](const uitest::Pixels& p, GameObject* g, auto pred) {
        Rect r = g->GetComponent<UIRect>()->screenRect();
        int n = 0;
        for (int y = static_cast<int>(height - r.yMax()); y < static_cast<int>(height - r.y); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += pred(p.At(x, y));
        return n;
    };
    // The limit on blue is what keeps white text out; the limits on red and green keep out the
    // dark shade.
    auto gold = [](SDL_Color c) { return c.r > 200 && c.g > 160 && c.b < 140; };
    GameObject* word = At("MainPanel/Victory/Banner/UI.Game.Victory");
    EXPECT_GT(count(shown, word, gold), 300) << "the banner's word is drawn in gold";
    EXPECT_GT(count(shown, At("MainPanel/Statistics/Gold/Value"), gold), 50) << "the counted gold is drawn";
    // The same pixel near the corner is compared in both pictures. The room must not be pure black
    // there, or nothing could be darker.
    SDL_Color before = px.At(20, 20), after = shown.At(20, 20);
    EXPECT_LT(after.r + after.g + after.b, before.r + before.g + before.b) << "the shade dims the room";
}

}  // namespace
