// The menu's leaderboard window filled from the reference server (and from the game-services stand-in),
// drawn headless in each language and kept
// as PNGs (BRAZIER_LEADERBOARD_SHOTS, if set, names a folder to copy them to for a look).
#include <filesystem>

#include "../engine/ui/UiTestUtil.h"
#include "OnlineFixture.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "game/flow/GameRules.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/Profiler.h"
#include "online/UILeaderboard.h"

using namespace engine;
using namespace game;
using testutil::ScoreServerProcess;

namespace {

class LeaderboardPictureTest : public testutil::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        UISystem::Get().ResetPointers();
        LoadingSceneManager::loadingInProgress = false;
        // The profile is opened in this test's own folder, so no choice stored by an earlier run
        // decides which table opens first.
        ASSERT_TRUE(SettingsStore::Get().Open(dir.File("profile.db")));
        Profiler::SetSettingBoolValue("SettingsDetected", true);
    }
    void TearDown() override {
        OnlineTest::TearDown();
        UISystem::Get().ResetPointers();
        SettingsStore::Get().Close();
        SettingsStore::Get().DeleteAll();
        if (Display::IsOpen()) Display::Close();
    }
    // The result is the tap's own, taken before the extra frame that gives the menu time to react
    // to it.
    static bool TapAt(const std::string& path) {
        bool ok = Input::Tap(GameObject::Find(path));
        Frames(1);
        return ok;
    }
    // A member, so it lives until after TearDown has closed the profile.db opened inside it.
    testutil::TempDir dir;
};

TEST_F(LeaderboardPictureTest, TheFilledTournamentTableInEveryLanguage) {
    ScoreServerProcess::Options options;
    options.demo = true;
    ScoreServerProcess server(options);
    UseServer(server);
    // The demo table has 13 rows at 10 a page and this id's row is on the first page, so the
    // window opens on a full page and reads 1/2.
    standin->playerId = "demo-04";
    standin->userName = "林小雨";
    const int width = 1280, height = 720;
    ASSERT_TRUE(Display::Open(true, width, height, "leaderboard"));
    for (const char* language : {"english", "russian", "chinesesimplified"}) {
        SCOPED_TRACE(language);
        Engine::Get().Reset();
        UISystem::Get().ResetPointers();
        // The service object is made anew after each reset; the table cannot ask the server
        // without one.
        GameObject::Create("TorvelService")->AddComponent<TorvelService>();
        Profiler::SetSettingStringValue("Language", language);
        auto op = SceneManager::Get().LoadScene("Menu");
        Frames(3);
        ASSERT_TRUE(op->isDone && !op->failed) << op->error;

        // The main page's button opens the window; its switch shows the tournament table.
        ASSERT_TRUE(TapAt("Canvas/MainPage/Buttons/Leaderboard"));
        auto* window = FindObjectOfType<UILeaderboard>(true);
        ASSERT_TRUE(window && window->gameObject()->activeInHierarchy());
        // With no tournament e-mail stored the window opens on the game-services table, so the
        // switch has to be pressed first.
        ASSERT_TRUE(TapAt("Leaderboard/Panel/TournamentButton"));
        // Large frames through the table's wait of 3.25 s: every frame is drawn here.
        ASSERT_TRUE(FramesUntil([&] { return window->isLeaderboardLoaded; }, 15, 0.1f));
        Frames(2);
        const std::string path = dir.File(std::string("leaderboard_") + language + ".png");
        ASSERT_TRUE(Display::SaveScreenshot(path));

        // Every row of the page drew its name in light ink and its level in gold.
        auto px = uitest::ReadScreen();
        auto count = [&](GameObject* g, auto pred) {
            Rect r = g->GetComponent<UIRect>()->screenRect();
            int n = 0;
            // The rect counts y upwards from the bottom while the pixels count down from the top,
            // so the rows are flipped: a rect from y 600 to 640 in the 720-high frame covers pixel
            // rows 80 to 119.
            for (int y = static_cast<int>(height - r.yMax()); y < static_cast<int>(height - r.y); ++y)
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += pred(px.At(x, y));
            return n;
        };
        // One pixel cannot pass both tests, as light needs blue above 150 and gold needs blue
        // below 140. A name drawn in the level's ink would not be counted.
        auto light = [](SDL_Color c) { return c.r > 180 && c.g > 170 && c.b > 150; };
        auto gold = [](SDL_Color c) { return c.r > 200 && c.g > 150 && c.b < 140; };
        ASSERT_EQ(window->rowCount(), 10);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(window->playersLines[i]->activeInHierarchy());
            EXPECT_GT(count(window->playersNames[i]->gameObject(), light), 40);
            // The floor is lower than for names because a level here is at most two digits.
            EXPECT_GT(count(window->playersLevels[i]->gameObject(), gold), 15);
        }
        EXPECT_EQ(window->PageNumber->text, "1/2");
        // copy_file throws if the named folder does not exist. A failed ASSERT above leaves the
        // test before the copy, whereas a failed EXPECT still lets the picture out.
        if (const char* keep = std::getenv("BRAZIER_LEADERBOARD_SHOTS"))
            std::filesystem::copy_file(path, std::string(keep) + "/leaderboard_" + language + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

TEST_F(LeaderboardPictureTest, TheGameServicesTableFromTheStandIn) {
    // With the service off there is no tournament, so the game-services table loads as the window
    // opens and no switch is pressed.
    TorvelService::isEnabled = false;
    auto& scores = standin->leaderboards[GameRules::GAME_LEADERBOARD_ID];
    const char* names[] = {"Ashen Warden", "Кирилл", "林小雨", "<size=200>Loud</size>", "Oswin", "Pell"};
    // Scores fall by seven a rank: 53, 46, 39, 32, 25, 18. The names mix Latin, Cyrillic and
    // Chinese letters with one markup tag, and the array needs an entry for each rank of the loop.
    for (int r = 1; r <= 6; ++r) {
        scores.push_back({"u" + std::to_string(r), 60 - 7 * r, r});
        standin->users["u" + std::to_string(r)] = names[r - 1];
    }
    // With the player's own score there are seven lines, which fit the ten-row window without
    // trimming.
    standin->localScores[GameRules::GAME_LEADERBOARD_ID] = {"player-1", 20, 6};
    ASSERT_TRUE(Display::Open(true, 1280, 720, "leaderboard"));
    for (const char* language : {"english", "russian", "chinesesimplified"}) {
        SCOPED_TRACE(language);
        Engine::Get().Reset();
        UISystem::Get().ResetPointers();
        Profiler::SetSettingStringValue("Language", language);
        auto op = SceneManager::Get().LoadScene("Menu");
        Frames(3);
        ASSERT_TRUE(op->isDone && !op->failed) << op->error;
        ASSERT_TRUE(TapAt("Canvas/MainPage/Buttons/Leaderboard"));
        auto* window = FindObjectOfType<UILeaderboard>(true);
        ASSERT_TRUE(window);
        ASSERT_TRUE(FramesUntil([&] { return window->isLeaderboardLoaded; }, 15, 0.1f));
        Frames(2);
        const std::string path = dir.File(std::string("leaderboard_services_") + language + ".png");
        ASSERT_TRUE(Display::SaveScreenshot(path));
        int shown = 0;
        for (auto& line : window->playersLines) shown += line->activeInHierarchy();
        EXPECT_EQ(shown, 7) << "six scores and the player's";
        EXPECT_FALSE(window->GoogleButton->activeInHierarchy()) << "no tournament, no switch";
        if (const char* keep = std::getenv("BRAZIER_LEADERBOARD_SHOTS"))
            std::filesystem::copy_file(path, std::string(keep) + "/leaderboard_services_" + language + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
