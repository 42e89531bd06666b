// Recording a scripted run and replaying it: the same end, to the bit, and the same last picture, each time;
// damaged recordings are refused or played as far as they go, never crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ProgramRunner.h"

namespace {

using testutil::RunProgram;

// Reads in binary so that pictures and recordings can be compared byte for byte. A file that
// cannot be opened gives an empty string.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ReplayTest : public ::testing::Test {
protected:
    // This runs before each test of the fixture, so every one of them gets a recording of its own.
    void SetUp() override {
        dir = testutil::TempDir("replay");
        // On a level past the first ones' cards, the knight walks, jumps, throws and turns back, with the
        // second set of keys too, and takes a tester's hit.
        std::ofstream(dir + "/s.txt") << "wait 8s\n"
                                         "tap BuffChooser/Panel/Box/Skip\nwait 4s\n"  // no boon; the title passes
                                         "press D\nwait 40\npress Space\nwait 12\nrelease Space\nwait 30\nrelease D\n"
                                         "press X\nwait 4\nrelease X\npress Left\npress Z\nwait 20\nrelease Z\nwait 30\n"
                                         "release Left\nwait 10\ndev hurt\nwait 40\nquit\n";
        // start.db is the state both the recording and the replays begin from. The program only
        // ever gets copies, because a run writes to its profile.
        testutil::WriteAcceptedProfile(dir + "/start.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir + "/start.db").c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES('Ch_LevelID', 'int', 6);", nullptr, nullptr, nullptr);
        // Closed before the copy, so that the copied file holds the new level.
        sqlite3_close(db);
        std::filesystem::copy_file(dir + "/start.db", dir + "/rec.db");
        auto r = RunProgram("--headless --seed 99 --load Game --dev --profile " + dir + "/rec.db --script " + dir +
                            "/s.txt --record " + dir + "/run.rec --screenshot " + dir + "/rec.png");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        ASSERT_TRUE(r.Contains("[Replay] recorded")) << r.output;
    }
    // Replays on a fresh copy of the starting profile.
    testutil::ProgramResult Replay(const std::string& file, const std::string& shot = "") {
        // Without an overwrite option copy_file throws if the target exists, and a profile used by
        // an earlier replay would no longer be the recorded starting state.
        std::filesystem::remove(dir + "/play.db");
        std::filesystem::copy_file(dir + "/start.db", dir + "/play.db");
        // No seed, scene or script is given here: these have to come from the recording.
        return RunProgram("--headless --profile " + dir + "/play.db --replay " + file +
                          (shot.empty() ? "" : " --screenshot " + shot));
    }
    std::string dir;
};

TEST_F(ReplayTest, AReplayEndsInTheRecordedStateWithTheSamePictureThreeTimesInARow) {
    const std::string recording = Read(dir + "/run.rec");
    ASSERT_NE(recording.find("\nk 27 1\n"), std::string::npos) << "the Z key was recorded";
    const auto end = recording.find("\nend ");
    ASSERT_NE(end, std::string::npos);
    // The marker "\nend " is five characters long, so the state starts at end + 5. The search for
    // the closing line break starts at end + 1 to pass over the one in the marker. With end at 100
    // and the break at 160, the state is the 55 characters from 105.
    const std::string state = recording.substr(end + 5, recording.find('\n', end + 1) - end - 5);
    EXPECT_EQ(state.find("knight none"), std::string::npos) << state;
    EXPECT_NE(state.find("hearts 2 gold 0"), std::string::npos) << "the tester's hit is part of the run: " << state;
    for (int i = 0; i < 3; ++i) {
        auto r = Replay(dir + "/run.rec", dir + "/play.png");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(r.Contains("[Replay] the run ends as recorded")) << r.output;
        // Just the part from "frame" on is looked for in the output. If the state had no such
        // word, substr would throw and the test would fail.
        EXPECT_TRUE(r.Contains(state.substr(state.find("frame")))) << r.output;
        EXPECT_EQ(Read(dir + "/play.png"), Read(dir + "/rec.png")) << "replay " << i << " shows another last picture";
    }
}

TEST_F(ReplayTest, DamagedRecordingsAreRefusedOrPlayedAsFarAsTheyGo) {
    const std::string recording = Read(dir + "/run.rec");
    struct Case {
        const char* name;
        std::string text;
        int exitCode;
        const char* logged;
    };
    std::string edited = recording;
    // One digit changes and the length stays the same, so the entry is still well formed and the
    // change can be noticed only by checking the content.
    edited.replace(edited.find("\nk 27 1\n"), 8, "\nk 26 1\n");
    std::string otherFormat = recording;
    // The first 16 characters are the format's name, a space and its one-digit number.
    otherFormat.replace(0, 16, "brazier-replay 9");
    const std::string cut = recording.substr(0, recording.size() / 2);
    // Keeps all that stands before the first frame entry, with its line break, then adds one frame
    // and an entry of an unknown kind.
    std::string unknown = recording.substr(0, recording.find("\nf ") + 1) + "f 0x1.111112p-6\nwarp 12\n";
    // The first four are refused before play with code 2. The last two have a good beginning, so
    // they are played up to the damage and end with 0, with a line in the log saying where or why
    // they stopped.
    const Case cases[] = {
        {"edited", edited, 2, "was changed after it was recorded"},
        {"format", otherFormat, 2, "is a replay of format 9; this game plays format 1"},
        {"garbage", "\x7f" "ELF\x02\x01", 2, "is not a replay of this game"},
        {"empty", "", 2, "is not a replay of this game"},
        {"cut", cut, 0, "is cut short after frame"},
        {"unknown", unknown, 0, "an entry this format does not know: 'warp 12'"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir + "/bad.rec", std::ios::binary) << c.text;
        auto r = Replay(dir + "/bad.rec");
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name << "\n" << r.output;
        EXPECT_TRUE(r.Contains(c.logged)) << c.name << "\n" << r.output;
    }
    // A recording that does not exist is refused with the same code as a damaged one.
    EXPECT_EQ(Replay(dir + "/missing.rec").exitCode, 2);
}

// A replay brings its own input, so neither a script nor a new recording can be combined with it.
TEST(Replay, RecordAndReplayTogetherOrAReplayWithAScriptAreRefused) {
    EXPECT_EQ(RunProgram("--headless --record a --replay b").exitCode, 2);
    EXPECT_EQ(RunProgram("--headless --replay b --script c").exitCode, 2);
}

}  // namespace
