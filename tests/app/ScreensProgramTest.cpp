// The screens as a player meets them in the real program, driven by scripts of keys and taps over the real
// rooms of a saved run. Every tap must reach its button, or the script stops. The runs stand at a level past
// the tutorial; where a run needs a lost heart or a spot of the level at once it takes a tester action
// (`dev hurt`, `dev brazier`, `dev exit`, with --dev), and `dev report` writes the knight's state into the log.
// Outcomes are read from what the program writes: the log, the save (with the tests' SQLite reader) and
// screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "PngPicture.h"
#include "ProgramRunner.h"
#include "SqliteRaw.h"

namespace {

// One "[Dev] knight ..." line of the log.
struct Report {
    float x = 0, y = 0;
    int room = -1, hearts = -1, gold = -1, level = -1;
    bool gameOver = false, victory = false;
};

std::vector<Report> Reports(const std::string& output) {
    std::vector<Report> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        Report r;
        if (std::sscanf(line.c_str(), "[Dev] knight x=%f y=%f room=%d hearts=%d gold=%d level=%d", &r.x, &r.y, &r.room,
                        &r.hearts, &r.gold, &r.level) != 6)
            continue;
        r.gameOver = line.find(" game over") != std::string::npos;
        r.victory = line.find(" victory") != std::string::npos;
        out.push_back(r);
    }
    return out;
}

int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class ScreensProgram : public ::testing::Test {
protected:
    // A save of a run at `level` (the tutorials behind it) with the hearts and gold given.
    std::string Save(const std::string& name, int level, int hearts, int gold, const std::string& more = "") {
        const std::string db = dir + "/" + name + ".db";
        testutil::RawExec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                              "INSERT INTO prefs VALUES('Ch_IsPlaying','int',1),('M_TutorialEnds0','int',1),"
                              "('M_TutorialEnds1','int',1),('SGS_SettingsDetected','int',1),"
                              "('SGS_Language','string','english'),('Lumo_Priva','string','1'),"
                              "('Ch_LevelID','int'," + std::to_string(level) + "),('Ch_Hearts','int'," +
                              std::to_string(hearts) + "),('Ch_Gold','int'," + std::to_string(gold) + ")" + more + ";");
        return db;
    }
    // Plays the saved run with the script; the level is on screen after its first "wait 8s". Each "wait 8s"
    // follows a level's load, and every level starts with the offer of a boon: these runs decline it there.
    testutil::ProgramResult Play(const std::string& db, std::string script) {
        const std::string file = db + ".txt";
        // A report right at the start is taken before the level's clock runs again.
        for (std::size_t at = script.find("wait 8s\n"); at != std::string::npos; at = script.find("wait 8s\n", at + 1)) {
            std::size_t after = at + 8;
            if (script.compare(after, 11, "dev report\n") == 0) after += 11;
            script.insert(after, kSkipBoons);
        }
        std::ofstream(file) << script;
        auto r = testutil::RunProgram("--headless --dev --seed 3 --load Game --debug-events --profile " + db + " --script " + file);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_FALSE(r.Contains("nothing to tap")) << r.output;
        EXPECT_FALSE(r.Contains("found nothing to act on")) << r.output;
        return r;
    }
    static std::string Stored(const std::string& db, const std::string& key) {
        for (const std::string& row : testutil::RawRows(db))
            if (row.rfind(key + "|", 0) == 0) return row.substr(row.rfind('|') + 1);
        return "<none>";
    }
    // A second's walk with a jump early on, so that a step beside the brazier of whichever room was drawn
    // does not stop him.
    // Declined, then the level's title has its four seconds.
    static constexpr const char* kSkipBoons = "tap BuffChooser/Panel/Box/Skip\nwait 4s\n";
    static constexpr const char* kWalkRight = "press D\nwait 5\npress Space\nwait 15\nrelease Space\nwait 40\nrelease D\nwait 10\n";
    static constexpr const char* kWalkLeft = "press A\nwait 5\npress Space\nwait 15\nrelease Space\nwait 40\nrelease A\nwait 10\n";

    std::string dir = testutil::TempDir("screens");
};

TEST_F(ScreensProgram, EscapePausesTheRunLeavesToTheMenuAndAdventureContinuesIt) {
    // A new run on the first campaign level: Return closes a tutorial card if one is up.
    std::ofstream(dir + "/pause.txt") << "wait 9s\n"  // the boot, the load, the level
                                         "tap BuffChooser/Panel/Box/Skip\nwait 1s\n"  // no boon
                                         "press Return\nwait 2\nrelease Return\n"
                                         "wait 1s\n"
                                         "press Escape\nwait 2\nrelease Escape\nwait 1s\n"
                                         "tap PauseMenuUI/MainPanel/Panel/ToMenu\nwait 10\n"
                                         "tap ModalPanels/MainPanel/Modal/Yes\nwait 6s\n"
                                         "tap Canvas/AdventureWindow/Panel/Start\nwait 9s\n"
                                         "quit\n";
    auto r = testutil::RunProgram("--headless --load Game --debug-events --profile " + dir + "/p.db --script " + dir +
                                  "/pause.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(r.Contains("nothing to tap")) << r.output;
    const std::size_t menu = r.output.find("[Loading] Loading Menu");
    ASSERT_NE(menu, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[Loading] Loading Game", menu), std::string::npos) << "the run continues" << r.output;
}

TEST_F(ScreensProgram, WhileThePauseMenuIsOpenNothingInTheLevelMoves) {
    const std::string db = Save("still", 5, 3, 0);
    const std::string a = dir + "/paused_a.png", b = dir + "/paused_b.png", p1 = dir + "/play_a.png", p2 = dir + "/play_b.png";
    Play(db, "wait 8s\nscreenshot " + p1 + "\nwait 0.5s\nscreenshot " + p2 +
                 "\npress Escape\nwait 2\nrelease Escape\nwait 10\n"
                 "screenshot " + a + "\nwait 1s\nscreenshot " + b + "\n"
                 "tap PauseMenuUI/MainPanel/Panel/Resume\nwait 10\n" + kWalkRight + "dev report\nquit\n");
    testutil::PngPicture playA(p1), playB(p2), pausedA(a), pausedB(b);
    ASSERT_TRUE(playA.loaded() && playB.loaded() && pausedA.loaded() && pausedB.loaded());
    EXPECT_FALSE(playA.SamePixels(playB)) << "in play the level lives (flames, the clock)";
    EXPECT_TRUE(pausedA.SamePixels(pausedB)) << "a second of pause changes nothing on the screen";
}

TEST_F(ScreensProgram, StandingAtAColdBrazierAsksAndEitherAnswerLetsTheKnightWalkOn) {
    const std::string db = Save("brazier", 5, 3, 0);
    auto r = Play(db, std::string("wait 8s\ndev brazier\nwait 2.5s\n") +  // two seconds of standing still
                          "tap ModalPanels/MainPanel/Modal/No\nwait 10\n"
                          "dev report\n" + kWalkRight + "dev report\n"
                          "wait 2s\ndev brazier\nwait 2.5s\n"  // back at a cold one: it asks again
                          "press Return\nwait 2\nrelease Return\nwait 10\n"
                          "dev report\n" + kWalkLeft + "dev report\nquit\n");
    EXPECT_EQ(Occurrences(r.output, "[UI] asked: A cold brazier"), 2) << r.output;
    const std::size_t no = r.output.find("[UI] answered no");
    ASSERT_NE(no, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("[UI] answered yes", no), std::string::npos) << r.output;
    auto k = Reports(r.output);
    ASSERT_EQ(k.size(), 4u) << r.output;
    EXPECT_GT(k[1].x, k[0].x + 1) << "after no, the keys move the knight again";
    EXPECT_LT(k[3].x, k[2].x - 1) << "after yes too";
}

TEST_F(ScreensProgram, LosingTheLastHeartAndGivingUpPaysATenthOfTheGoldAndPlaysTheLevelAgain) {
    const std::string db = Save("replay", 5, 1, 55);
    auto r = Play(db, std::string("wait 8s\ndev hurt\nwait 1s\n"
                                  "tap GameOverUI/Panel/GiveUp\nwait 8s\n"
                                  "dev report\n") + kWalkRight + "dev report\nquit\n");
    EXPECT_EQ(Occurrences(r.output, "[Loading] Loading Game"), 2) << "the level is loaded again" << r.output;
    EXPECT_EQ(Stored(db, "Ch_Hearts"), "3");
    EXPECT_EQ(Stored(db, "Ch_Gold"), "49") << "a tenth of 55, rounded half to even, is 6";
    EXPECT_EQ(Stored(db, "Ch_LevelID"), "5");
    auto k = Reports(r.output);
    ASSERT_EQ(k.size(), 2u) << r.output;
    EXPECT_EQ(k[0].level, 5);
    EXPECT_EQ(k[0].hearts, 3);
    EXPECT_EQ(k[0].gold, 49);
    EXPECT_EQ(k[0].room, 0) << "from the level's start";
    EXPECT_FALSE(k[0].gameOver);
    EXPECT_GT(k[1].x, k[0].x + 1) << "and the knight walks";
}

TEST_F(ScreensProgram, WithTooLittleGoldTheDeathScreensGiveUpGoesToTheMenuWithTheRunReset) {
    const std::string db = Save("wipe", 5, 1, 3, ",('Ch_KnivesLevel','int',2)");
    auto r = Play(db, "wait 8s\ndev hurt\nwait 1s\n"
                      "tap GameOverUI/Panel/GiveUp\nwait 5s\n"  // the death screen's banner and count
                      "tap LevelDeathUI/MainPanel/Statistics/GiveUp\nwait 10\n"
                      "tap ModalPanels/MainPanel/Modal/Yes\nwait 6s\n"
                      "tap Canvas/AdventureWindow/Panel/Start\nwait 8s\ndev report\nquit\n");
    EXPECT_TRUE(r.Contains("[UI] answered yes")) << r.output;
    EXPECT_EQ(Occurrences(r.output, "[Loading] Loading Menu"), 1) << r.output;
    auto k = Reports(r.output);
    ASSERT_EQ(k.size(), 1u) << r.output;
    EXPECT_EQ(k[0].level, 0) << "the adventure starts a new run";
    EXPECT_EQ(k[0].gold, 0);
    EXPECT_EQ(Stored(db, "Ch_KnivesLevel"), "0");
}

TEST_F(ScreensProgram, AVideoRevivalThenTheExitDoorWinsTheLevel) {
    const std::string db = Save("revive", 5, 1, 0);
    auto r = Play(db, "wait 8s\ndev hurt\nwait 1s\n"
                      "dev exit\nwait 1s\ndev report\n"  // in the doorway behind the game-over panel
                      "tap GameOverUI/Panel/Video\nwait 4s\ndev report\n"
                      "dev exit\nwait 6s\ndev report\n"
                      "tap LevelEndUI/MainPanel/Statistics/Continue\nwait 8s\ndev report\nquit\n");
    auto k = Reports(r.output);
    ASSERT_EQ(k.size(), 4u) << r.output;
    EXPECT_TRUE(k[0].gameOver);
    EXPECT_FALSE(k[0].victory) << "no victory behind the panel";
    EXPECT_FALSE(k[1].gameOver) << "the video revives";
    EXPECT_EQ(k[1].hearts, 3);
    EXPECT_FALSE(k[1].victory) << "sent back to the brazier, the revived knight has the door still to reach";
    EXPECT_TRUE(k[2].victory) << "the door takes him";
    EXPECT_EQ(k[3].level, 6) << "the next level";
    EXPECT_EQ(Stored(db, "Ch_LevelID"), "6");
}

TEST_F(ScreensProgram, TheLevelEndsMenuAnsweredNoBothWaysThenContinueAndTheKnightWalks) {
    const std::string db = Save("won", 5, 3, 0);
    auto r = Play(db, std::string("wait 8s\ndev exit\nwait 6s\n") +
                          "tap LevelEndUI/MainPanel/Statistics/ExitMenu\nwait 10\n"
                          "tap ModalPanels/MainPanel/Modal/No\nwait 10\n"
                          "tap LevelEndUI/MainPanel/Statistics/ExitMenu\nwait 10\n"
                          "press Escape\nwait 2\nrelease Escape\nwait 10\n"
                          "tap LevelEndUI/MainPanel/Statistics/Continue\nwait 8s\n"
                          "dev report\n" + kWalkRight + "dev report\nquit\n");
    EXPECT_EQ(Occurrences(r.output, "[UI] asked: Back to the menu?"), 2) << r.output;
    EXPECT_EQ(Occurrences(r.output, "[UI] answered no"), 2) << "the tap and Escape" << r.output;
    EXPECT_FALSE(r.Contains("[Loading] Loading Menu")) << r.output;
    auto k = Reports(r.output);
    ASSERT_EQ(k.size(), 2u) << r.output;
    EXPECT_EQ(k[0].level, 6);
    EXPECT_GT(k[1].x, k[0].x + 1) << "the knight walks in the next level";
    EXPECT_EQ(Stored(db, "Ch_LevelID"), "6");
}

TEST_F(ScreensProgram, TheLevelEndsMenuAnsweredYesGoesToTheMenuWithTheWonLevelSaved) {
    const std::string db = Save("won_menu", 5, 3, 0);
    auto r = Play(db, "wait 8s\ndev exit\nwait 6s\n"
                      "tap LevelEndUI/MainPanel/Statistics/ExitMenu\nwait 10\n"
                      "tap ModalPanels/MainPanel/Modal/Yes\nwait 6s\n"
                      "tap Canvas/MainPage/Buttons/Adventure\nwait 10\ntap Canvas/AdventureWindow/Panel/Start\nwait 8s\ndev report\nquit\n");
    EXPECT_EQ(Occurrences(r.output, "[Loading] Loading Menu"), 1) << r.output;
    auto k = Reports(r.output);
    ASSERT_EQ(k.size(), 1u) << r.output;
    EXPECT_EQ(k[0].level, 6) << "the adventure goes on at the next level";
}

TEST_F(ScreensProgram, TheLoadingBarFillsUpThroughTheBoot) {
    // After the two seconds of the health notice, the loading screen is in sight until the menu comes.
    const double moments[] = {2.1, 2.5, 2.8, 3.1};
    std::string script;
    double at = 0;
    for (double m : moments) {
        char line[160];
        std::snprintf(line, sizeof line, "wait %.2fs\nscreenshot %s/boot_%.1f.png\n", m - at, dir.c_str(), m);
        script += line;
        at = m;
    }
    std::ofstream(dir + "/boot.txt") << script << "quit\n";
    auto r = testutil::RunProgram("--headless --profile " + dir + "/boot.db --script " + dir + "/boot.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<int> filled;
    for (double m : moments) {
        char name[64];
        std::snprintf(name, sizeof name, "/boot_%.1f.png", m);
        testutil::PngPicture shot(dir + name);
        ASSERT_TRUE(shot.loaded()) << name;
        // The bar's fire in its frame below the brazier.
        filled.push_back(shot.Count(433, 407, 845, 459, [](SDL_Color c) { return c.r > 150 && c.b < 90; }));
    }
    EXPECT_GT(filled[0], 0) << "the bar has begun as the notice goes";
    EXPECT_GT(filled[1], filled[0]);
    EXPECT_GT(filled[2], filled[1]) << "it moves while the boot waits";
    EXPECT_GE(filled[3], filled[2]) << "the menu's load goes on from there, never back to empty";
}

}  // namespace
