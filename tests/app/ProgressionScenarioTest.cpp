// A player's way through progression in the real program, by tapping the real buttons: the adventure window
// starts the saved run, a boon is taken for a video at the level's start, crystals are exchanged in the pause
// menu's treasury and unlock an achievement with its notice, the level is left to the menu and the run
// continued; then, after a restart, the achievement is still unlocked in the window and the run is dropped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "ProgramRunner.h"
#include "SqliteRaw.h"

namespace {

// key -> value of every row of the profile.
std::map<std::string, std::string> Profile(const std::string& db) {
    // RawRows gives key|kind|storage type|value. In "Ch_Gold|int|integer|570" the bars stand at 7,
    // 11 and 19, so the key is the first 7 characters and the value is what follows position 19. A
    // value may itself contain bars, but a key may not.
    std::map<std::string, std::string> values;
    for (const std::string& row : testutil::RawRows(db)) {
        const auto a = row.find('|'), b = row.find('|', a + 1), c = row.find('|', b + 1);
        values[row.substr(0, a)] = row.substr(c + 1);
    }
    return values;
}

// The search goes on one character after each match, so overlapping matches are counted as well:
// "aa" occurs twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Both runs use one profile, so whatever the second run knows of the first has come through the
// stored rows. These are read between the runs, after the program has ended.
TEST(ProgressionScenario, AdventureBoonExchangeAchievementContinueAndAfterARestartTheWindowAndANewRun) {
    const std::string dir = testutil::TempDir("progression");
    const std::string db = dir + "/p.db";
    // This has to come before the inserts, which need the prefs table to be there.
    testutil::WriteAcceptedProfile(db);
    // The starting numbers make the later checks telling: level 5 can be told from a run begun
    // again at 0, and 10 gold with 560 crystals must become 570 gold and no crystals.
    testutil::RawExec(db, "INSERT INTO prefs VALUES('SGS_Language', 'string', 'english');"
                          "INSERT INTO prefs VALUES('Ch_IsPlaying', 'int', 1);"
                          "INSERT INTO prefs VALUES('Ch_LevelID', 'int', 5);"
                          "INSERT INTO prefs VALUES('Ch_Hearts', 'int', 3);"
                          "INSERT INTO prefs VALUES('Ch_Gold', 'int', 10);"
                          "INSERT INTO prefs VALUES('Ch_Crystals', 'int', 560);");
    // Waits with an s are seconds, the others frames. The first covers the three seconds before
    // the menu starts loading, the nine-second ones the loading of the level, and the short ones
    // let a window open before the next tap.
    std::ofstream(dir + "/play.txt") << "wait 5s\n"
                                        "tap Canvas/MainPage/Buttons/Adventure\nwait 0.5s\n"
                                        "screenshot " << dir << "/adventure.png\n"
                                        "tap Canvas/AdventureWindow/Panel/Start\nwait 9s\n"
                                        "screenshot " << dir << "/boons.png\n"
                                        "tap BuffChooser/Panel/Box/Card0\nwait 10\n"
                                        "tap Publisher/VideoReadUI/Begin/Yes\nwait 2s\n"
                                        "press Escape\nwait 2\nrelease Escape\nwait 1s\n"
                                        "tap Treasury/CoinsInfo/ShopButton\nwait 10\n"
                                        "tap Treasury/ShopInfo/Panel/Convertation/Convert4\nwait 10\n"
                                        "tap ModalPanels/MainPanel/Modal/Yes\nwait 0.6s\n"
                                        "screenshot " << dir << "/notice.png\n"
                                        "tap Treasury/ShopInfo/Panel/Close\nwait 10\n"
                                        "tap PauseMenuUI/MainPanel/Panel/ToMenu\nwait 10\n"
                                        "tap ModalPanels/MainPanel/Modal/Yes\nwait 6s\n"
                                        "tap Canvas/AdventureWindow/Panel/Start\nwait 9s\n"
                                        "tap BuffChooser/Panel/Box/Skip\nwait 1s\n"
                                        "quit\n";
    auto r = testutil::RunProgram("--headless --seed 3 --debug-events --profile " + db + " --script " + dir + "/play.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A tap that finds no button is reported with this text. Checking for it points at the step
    // that went wrong, rather than at some wrong value further down.
    EXPECT_FALSE(r.Contains("nothing to tap")) << r.output;
    // One load is for starting the saved run and one for continuing it after the return to the
    // menu.
    EXPECT_EQ(Count(r.output, "[Loading] Loading Game"), 2u) << "started, then continued" << r.output;
    EXPECT_TRUE(r.Contains(" taken")) << "a boon for the video" << r.output;
    EXPECT_TRUE(r.Contains("[Achievements] unlocked: Wealth1")) << r.output;
    auto p = Profile(db);
    // Indexing the map with a key that is not stored gives an empty string, so a missing row fails
    // the comparison like a wrong value.
    EXPECT_EQ(p["Ch_Crystals"], "0");
    EXPECT_EQ(p["Ch_Gold"], "570") << "the exchanged gold is in the stored run, though the level was left";
    EXPECT_EQ(p["Ach_Wealth1_0"], "500");
    EXPECT_EQ(p["Ch_LevelID"], "5") << "continued, not begun again";

    // The second script plays no level: it looks at the achievements, then asks for a new run,
    // confirms it and quits, so the zeros checked below come from dropping the run.
    std::ofstream(dir + "/again.txt") << "wait 5s\n"
                                         "tap Canvas/MainPage/Buttons/Achievements\nwait 0.5s\n"
                                         "screenshot " << dir << "/achievements.png\n"
                                         "tap Canvas/AchievementsWindow/Panel/Back\nwait 10\n"
                                         "tap Canvas/MainPage/Buttons/Adventure\nwait 10\n"
                                         "tap Canvas/AdventureWindow/Panel/NewRun\nwait 10\n"
                                         "tap ModalPanels/MainPanel/Modal/Yes\nwait 10\n"
                                         "quit\n";
    r = testutil::RunProgram("--headless --debug-events --profile " + db + " --script " + dir + "/again.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(r.Contains("nothing to tap")) << r.output;
    EXPECT_TRUE(r.Contains("[Achievements] window shows 1 of 40 unlocked")) << r.output;
    // The unlocked achievement is loaded from the profile, and loading it must not announce it a
    // second time.
    EXPECT_FALSE(r.Contains("[Achievements] unlocked:")) << "no notice again";
    // The map is a snapshot, so it has to be read again to see what the second run stored.
    p = Profile(db);
    EXPECT_EQ(p["Ch_LevelID"], "0") << "dropped";
    EXPECT_EQ(p["Ch_Gold"], "0");
    EXPECT_EQ(p["Ach_Wealth1_0"], "500") << "achievements outlive runs";

    // The named folder must already exist, since copy_file throws when it cannot write; pictures
    // from an earlier run are overwritten.
    if (const char* keep = std::getenv("BRAZIER_PROGRESSION_SHOTS"))
        for (const char* shot : {"adventure.png", "boons.png", "notice.png", "achievements.png"})
            std::filesystem::copy_file(dir + "/" + shot, std::string(keep) + "/" + shot,
                                       std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
