/*
 * Runs the developer panel's actions and checks what they change. An action is looked up by title,
 * started by its index through UseToolWithID, and judged by the stored profile, the settings, the
 * canvases or a live knight. DeveloperToolsTest has no knight and clears the settings before and
 * after each test, while DeveloperKnightTest plays in a knight scenario. The last test starts the
 * whole program twice and compares one pixel of the screenshots.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "EngineFixture.h"
#include "devtools/DeveloperTools.h"
#include "engine/GameObject.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "game/flow/Profiler.h"
#include "game/character/KnightScenario.h"

namespace {

using game::DeveloperTools;
using game::FPSCounter;
using game::Profiler;

class DeveloperToolsTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SettingsStore::Get().DeleteAll();
        // The settings and this flag are shared by the whole process, so they are cleared here and
        // again in TearDown, or one test's switch would show up in the next.
        FPSCounter::isVisible = false;
        tools = DeveloperTools::Create();
    }
    void TearDown() override {
        engine::SettingsStore::Get().DeleteAll();
        FPSCounter::isVisible = false;
        EngineTest::TearDown();
    }
    // Gives the first match, so for "Add Fire Orb", which occurs twice, it gives 28. An unknown
    // title gives -1, which UseToolWithID ignores; a misspelt title therefore shows up as an
    // effect that did not happen.
    int Find(const std::string& title) const {
        for (std::size_t i = 0; i < tools->actions.size(); ++i)
            if (tools->actions[i].title == title) return static_cast<int>(i);
        return -1;
    }
    DeveloperTools* tools = nullptr;
};

TEST_F(DeveloperToolsTest, ThePanelHoldsTheThirtySixActionsAndItsToggleTellsWhatItDoes) {
    ASSERT_EQ(tools->actions.size(), 36u);
    // An action's id is its position in the list, so these checks pin the order at both ends and
    // at the repeated title.
    EXPECT_EQ(tools->actions[0].title, "Clean Profiler");
    EXPECT_EQ(tools->actions[28].title, "Add Fire Orb");
    EXPECT_EQ(tools->actions[29].title, "Add Fire Orb");
    EXPECT_EQ(tools->actions[35].title, "Add Gold x10000");
    EXPECT_EQ(DeveloperTools::Create(), tools) << "one panel";
    EXPECT_EQ(tools->developerButtonText, "Developer Tools");
    tools->ToggleToolsView();
    EXPECT_TRUE(tools->toolsListShown);
    EXPECT_EQ(tools->developerButtonText, "Turn Off Tools");
    tools->ToggleToolsView();
    EXPECT_EQ(tools->developerButtonText, "Developer Tools");
    Profiler::SetCharacterInt("LevelID", 3);
    // The ids just outside 0 to 35, one on each side.
    tools->UseToolWithID(-1);
    tools->UseToolWithID(36);
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID"), 3) << "ids outside the list do nothing";
}

TEST_F(DeveloperToolsTest, StoredRunActionsWorkWithoutAKnight) {
    struct Case {
        const char* title;
        const char* key;
        int before, after;
    };
    // Some actions add and some set. "+5 levels" takes 4 to 9, but "Force Skip 1k levels" takes 4
    // to 1000, not 1004, and the crystals go from 5 to 1000 in the same way.
    const Case cases[] = {
        {"+1 level", "LevelID", 4, 5},
        {"+5 levels", "LevelID", 4, 9},
        {"+15 levels", "LevelID", 4, 19},
        {"Force Skip 1k levels", "LevelID", 4, 1000},
        {"Force Skip 25 levels", "LevelID", 4, 25},
        {"Add Gold x10", "Gold", 7, 17},
        {"Add Gold x10000", "Gold", 7, 10007},
        {"Add 1000 Crystals", "Crystals", 5, 1000},
    };
    for (const Case& c : cases) {
        Profiler::SetCharacterInt(c.key, c.before);
        tools->UseToolWithID(Find(c.title));
        EXPECT_EQ(Profiler::GetCharacterInt(c.key), c.after) << c.title;
    }
    tools->UseToolWithID(Find("Add 1000 Crystals"));
    EXPECT_EQ(Profiler::GetCharacterInt("Crystals"), 1000) << "pressed twice: still 1000, not 2000";
    // Knight actions without a knight, and screens missing from the scene, do nothing and break nothing.
    for (int id = 0; id < 36; ++id)
        if (id != Find("Clean Profiler")) tools->UseToolWithID(id);
    // Gives anything the actions left for later frames the chance to run before the test ends.
    Frames(2);
}

TEST_F(DeveloperToolsTest, TheFrameRateSwitchIsStoredAndTheCounterSkipsFramesOfNoLength) {
    tools->UseToolWithID(Find("FPS Switch"));
    EXPECT_TRUE(FPSCounter::isVisible);
    EXPECT_EQ(engine::SettingsStore::Get().GetInt("FPS", 0), 1);
    // Read again as a new start would.
    FPSCounter::isVisible = false;
    // Adding the component reads the stored setting at once, so the flag is back before any frame
    // has run.
    auto* counter = engine::GameObject::Create("Counter")->AddComponent<FPSCounter>();
    EXPECT_TRUE(FPSCounter::isVisible);
    FPSCounter::avgFramerate = 0;
    Frames(40, 1.0f / 50);
    EXPECT_EQ(FPSCounter::avgFramerate, 50);
    EXPECT_EQ(FPSCounter::Label(), "FPS: 50.00");
    counter->timer = 0.001f;
    // A frame time of zero has no finite rate, so the counter has to keep its last figure.
    Frames(3, 0);
    EXPECT_EQ(FPSCounter::avgFramerate, 50) << "a frame of no length keeps the last rate";
    FPSCounter::SwitchVisible();
    // The default given here is 1, so a missing entry cannot pass for a stored 0; the check for 1
    // above uses 0 for the same reason.
    EXPECT_EQ(engine::SettingsStore::Get().GetInt("FPS", 1), 0);
}

TEST_F(DeveloperToolsTest, DisableAllUIBringsTheCanvasesBackAfterThirtyRealSecondsSkippingDestroyedOnes) {
    // One canvas lives through the wait, one is destroyed while hidden, and one was already off,
    // so restoring must neither touch a dead canvas nor switch on more than it switched off.
    auto* kept = engine::GameObject::Create("Kept")->AddComponent<engine::Canvas>();
    auto* gone = engine::GameObject::Create("Gone")->AddComponent<engine::Canvas>();
    auto* off = engine::GameObject::Create("Off")->AddComponent<engine::Canvas>();
    off->SetEnabled(false);
    tools->UseToolWithID(Find("Disable All UI"));
    EXPECT_FALSE(kept->enabled());
    EXPECT_TRUE(tools->isPaused);
    engine::Destroy(gone->gameObject());
    engine::Time::timeScale = 0;  // paused game: real time still runs
    // At sixty frames a second this is 29 seconds. The 61 frames further down make 1801 in all,
    // one more than thirty seconds.
    Frames(29 * 60);
    EXPECT_FALSE(kept->enabled());
    Frames(61);
    // The time scale is global, so it is put back as soon as the wait is over.
    engine::Time::timeScale = 1;
    EXPECT_TRUE(kept->enabled());
    EXPECT_FALSE(off->enabled()) << "a canvas that was off stays off";
    EXPECT_FALSE(tools->isPaused);
}

TEST(UICharacterDebug, TheReadoutShowsOneDecimal) { EXPECT_EQ(game::UICharacterDebug::Readout(), "VelocityX: 0.0\nVelocityY: 0.0"); }

// Adds nothing to the scenario fixture, which supplies Start and the knight.
class DeveloperKnightTest : public knighttest::KnightScenarioTest {};

TEST_F(DeveloperKnightTest, KnightActionsReachTheKnight) {
    Start({3, 100});
    DeveloperTools* tools = DeveloperTools::Create();
    // Unlike Find, this does not stop at the first match, so a title that occurs twice would run
    // both entries. The frame afterwards lets the action take effect before it is checked.
    auto use = [&](const char* title) {
        for (std::size_t i = 0; i < tools->actions.size(); ++i)
            if (tools->actions[i].title == title) tools->UseToolWithID(static_cast<int>(i));
        Frames(1);
    };
    use("Add Heart Potion");
    EXPECT_EQ(knight->hearts(), 4);
    use("Add Gold x10");
    // With a knight present the same action that adds 10 to the stored gold gives ten pickups
    // worth ten each, so 100 becomes 200.
    EXPECT_EQ(knight->gold(), 200) << "ten pickups of ten";
    use("Add Storm Orb");
    EXPECT_NE(knight->GetOrbsSaveString().find('2'), std::string::npos);
    use("Add All Status Effects");
    EXPECT_TRUE(knight->HasStatusEffect(game::StatusEffect::TrueSight));
    use("Set Stun 5s");
    EXPECT_GT(knight->stunTime, 0);
    use("Endless Immortal");
    Frames(30);
    EXPECT_GE(knight->immortalTime, 2.0e9f) << "endless: the frames take nothing off";
    EXPECT_FALSE(std::isnan(knight->transform()->position().x));
}

}  // namespace

#include <SDL_image.h>

#include "ProgramRunner.h"

namespace {

// The panel is drawn over the game headless too, only with --dev, and F1 opens its list.
TEST(DeveloperPanel, F1OpensTheListOverTheGameOnlyWithDev) {
    const std::string dir = testutil::TempDir("devpanel");
    // Both runs share this script, the seed and the profile path, and differ only in --dev and the
    // name of the screenshot.
    std::ofstream(dir + "/s.txt") << "wait 3s\npress F1\nwait 2\nrelease F1\nwait 5\nquit\n";
    auto blueAt = [&](const std::string& png, int x, int y) {
        SDL_Surface* s = IMG_Load(png.c_str());
        if (!s) return false;
        // Fixes the byte order to red, green, blue, alpha, whatever format the image was loaded
        // in, so that p[0] is red and p[2] is blue.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        // Rows are pitch bytes apart, which can be more than four times the width.
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        // Worked out before the surface is freed, because p points into its pixels. Grey has
        // nearly equal channels and stays below the margin of 40.
        const bool blue = p[2] > p[0] + 40;  // the list's buttons are blue; the game's dungeon is grey
        SDL_FreeSurface(rgba);
        return blue;
    };
    auto dev = testutil::RunProgram("--headless --dev --seed 3 --profile " + dir + "/p.db --script " + dir +
                                    "/s.txt --screenshot " + dir + "/dev.png");
    ASSERT_EQ(dev.exitCode, 0) << dev.output;
    EXPECT_TRUE(blueAt(dir + "/dev.png", 236, 148));
    auto plain = testutil::RunProgram("--headless --seed 3 --profile " + dir + "/p.db --script " + dir +
                                      "/s.txt --screenshot " + dir + "/plain.png");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_FALSE(blueAt(dir + "/plain.png", 236, 148));
}

}  // namespace
