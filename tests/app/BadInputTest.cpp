// Bad input handed to the real program: each is refused with a line that says what is wrong, and a non-zero exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ProgramRunner.h"
#include "SqliteRaw.h"

using testutil::RunProgram;
namespace fs = std::filesystem;

namespace {

// Each row gives arguments and a part of the message they must produce. The rows cover text, a
// negative number, digits followed by letters (a parser that stops at the first letter would take
// 12abc as 12), values too large to hold, and for seconds also inf and nan.
TEST(BadInput, NumbersOnTheCommandLineMustBeWholeAndInRange) {
    const std::string dir = testutil::TempDir("args");
    const std::pair<std::string, std::string> cases[] = {
        {"--seed abc", "--seed wants a whole number"},   {"--seed -1", "not '-1'"},
        {"--seed 12abc", "not '12abc'"},                 {"--seed 99999999999999999999", "--seed wants"},
        {"--frames abc", "--frames wants a whole number"}, {"--frames -1", "--frames wants"},
        {"--frames 12abc", "not '12abc'"},               {"--frames 2.5", "--frames wants"},
        {"--seconds abc", "--seconds wants a number"},   {"--seconds -1", "not '-1'"},
        {"--seconds 12abc", "not '12abc'"},              {"--seconds inf", "not 'inf'"},
        {"--seconds nan", "not 'nan'"},                  {"--seconds 1e308", "not '1e308'"},
        {"--host-ads=never", "--host-ads wants success, fail or silent"},
    };
    for (const auto& [args, line] : cases) {
        auto r = RunProgram("--headless --profile " + dir + "/p.db " + args);
        EXPECT_EQ(r.exitCode, 2) << args;
        // The option's name is whatever stands before the first space or equals sign: "--seed abc"
        // gives "--seed" and "--host-ads=never" gives "--host-ads".
        const std::string option = args.substr(0, args.find_first_of(" ="));
        // Both parts are needed: a row such as "not '-1'" does not name its option, so the first
        // check ties the message to the option that was given.
        EXPECT_TRUE(r.Contains("brazier: " + option + " wants") && r.Contains(line)) << args << "\n" << r.output;
    }
    // The same options with good values must still run. 18446744073709551615 is 2^64 - 1, the
    // largest unsigned 64-bit number, while the twenty nines refused above lie beyond it.
    auto ok = RunProgram("--headless --frames 3 --seconds 0.5 --seed 18446744073709551615 --profile " + dir + "/p.db");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
}

TEST(BadInput, ScriptWaitsMustBeFiniteAndAScriptMustBeAFile) {
    const std::string dir = testutil::TempDir("waits");
    // A wait is a count of frames, or of seconds with an s after it. So 2.5 is refused here for
    // want of whole frames, though other scripts use 0.5s, and numbers without a finite or usable
    // size are refused in both forms.
    for (const char* wait : {"1e308", "inf", "nan", "1e308s", "infs", "nans", "-1s", "2.5", "1e9"}) {
        // The good first line makes the expected line number 2 mean something. The unnamed stream
        // is destroyed at the end of the statement, which flushes and closes the file before the
        // program reads it.
        std::ofstream(dir + "/s.txt") << "wait 1\nwait " << wait << "\n";
        auto r = RunProgram("--headless --frames 5 --profile " + dir + "/p.db --script " + dir + "/s.txt");
        EXPECT_EQ(r.exitCode, 2) << wait;
        EXPECT_TRUE(r.Contains(std::string("script line 2: bad wait '") + wait + "'")) << r.output;
    }
    // Here the script's path is the folder itself, which exists but cannot be read as text.
    auto r = RunProgram("--headless --frames 5 --profile " + dir + "/p.db --script " + dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.Contains("cannot read script " + dir)) << r.output;
}

// Two failures are tried: a name that no scene has, and a scene whose file is damaged. Both end
// with 1, where a bad command line or script ends with 2.
TEST(BadInput, ASceneThatCannotLoadEndsALoadRunWithAFailure) {
    const std::string dir = testutil::TempDir("load");
    auto missing = RunProgram("--headless --seconds 8 --profile " + dir + "/p.db --load Nope");
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_TRUE(missing.Contains("[Boot] the scene 'Nope' asked for with --load cannot be loaded")) << missing.output;

    // The game's assets with a Game scene cut off in the middle.
    const fs::path assets = fs::path(dir) / "assets";
    const fs::path real = fs::path(BRAZIER_SOURCE_DIR) / "assets";
    fs::create_directories(assets / "scenes");
    // Everything but the scenes folder is linked, not copied. The folder must be a real one made
    // above, because files are created in it, and through a link they would land in the real
    // assets.
    for (const auto& entry : fs::directory_iterator(real))
        if (entry.path().filename() != "scenes") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    // Game.json is left out so that the write below makes a new file. Writing through a link would
    // cut the real scene in the source tree.
    for (const auto& entry : fs::directory_iterator(real / "scenes"))
        if (entry.path().filename() != "Game.json") fs::create_symlink(entry.path(), assets / "scenes" / entry.path().filename());
    std::ifstream in(real / "scenes/Game.json");
    std::string game((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(assets / "scenes/Game.json") << game.substr(0, game.size() / 2);

    // The damaged assets are handed over in BRAZIER_ASSETS, and a second profile keeps the first
    // run's saved state out of this one.
    auto truncated = RunProgram("--headless --seconds 8 --profile " + dir + "/p2.db --load Game", "BRAZIER_ASSETS=" + assets.string());
    EXPECT_EQ(truncated.exitCode, 1) << truncated.output;
    EXPECT_TRUE(truncated.Contains("scenes/Game.json does not parse")) << truncated.output;
    EXPECT_TRUE(truncated.Contains("[Boot] the scene 'Game' asked for with --load cannot be loaded")) << truncated.output;
}

// Numbers in a save that a damaged file or the sqlite3 tool put there.
TEST(BadInput, SavedLevelAndWorldOutOfRangeAreBroughtBackWhereTheyAreRead) {
    const std::string dir = testutil::TempDir("save");
    // The level and world are text because they are pasted into the SQL below, and the stored
    // level is text because it is compared with a printed row.
    struct Case {
        const char* level;
        const char* world;
        const char* line;
        const char* storedLevel;
    };
    const Case cases[] = {
        {"2147483647", "0", "[Generator] the saved level 2147483647 is out of range; level 999999 is played", "999999"},
        {"-7", "0", "[Generator] the saved level -7 is out of range; level 0 is played", "0"},
        {"5", "99", "[Generator] the saved world 99 does not exist; DungeonWorld is played", "5"},
    };
    for (const Case& c : cases) {
        // The profile is named after the level, so each case needs a level of its own; a repeated
        // one would meet a prefs table that already exists.
        const std::string db = dir + "/p" + c.level + ".db";
        testutil::RawExec(db, std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                                          "INSERT INTO prefs VALUES('Ch_IsPlaying','int',1),('M_TutorialEnds0','int',1),"
                                          "('M_TutorialEnds1','int',1),('SGS_SettingsDetected','int',1),"
                                          "('SGS_Language','string','english'),('Lumo_Priva','string','1'),('Ch_LevelID','int',") +
                                  c.level + "),('Ch_WorldID','int'," + c.world + ");");
        auto r = RunProgram("--headless --seconds 6 --seed 3 --profile " + db + " --load Game");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(r.Contains(c.line)) << r.output;
        EXPECT_FALSE(r.Contains("Generation stopped")) << r.output;
        // Correcting the number is not enough: generation has to get as far as the second level
        // box with the level that was put in its place.
        EXPECT_TRUE(r.Contains("[Generator] Level box #2")) << "the level is built\n" << r.output;
        bool stored = false;
        // A row reads key|kind|storage type|value, so the first case looks for
        // Ch_LevelID|int|integer|999999. The corrected level must be in the file after the run,
        // not just in the log; in the third case, where the world is wrong, the level stays 5.
        for (const std::string& row : testutil::RawRows(db)) stored |= row == std::string("Ch_LevelID|int|integer|") + c.storedLevel;
        EXPECT_TRUE(stored) << c.level;
    }
}

}  // namespace
