// The tournament from the menu of the real program against the reference score server on loopback: the
// adventure window offers it once a server is set, and pressing the button with the stored address asks the
// server for the tournament's version, leaves the tournament, starts a fresh run and deletes the player's row.
#include <gtest/gtest.h>

#include <fstream>

#include "../online/ScoreServerProcess.h"
#include "ProgramRunner.h"
#include "SqliteRaw.h"

namespace {

TEST(TournamentProgram, TheStoredAddressLeavesTheTournamentWithAFreshRunAndTheRowDeleted) {
    testutil::ScoreServerProcess::Options options;
    options.version = 4;
    testutil::ScoreServerProcess server(options);
    const std::string dir = testutil::TempDir("tournament");
    const std::string db = dir + "/p.db";
    testutil::WriteAcceptedProfile(db);
    testutil::RawExec(db, "INSERT INTO prefs VALUES('SGS_Language', 'string', 'english');"
                          "INSERT INTO prefs VALUES('SGS_TournamentEmail', 'string', 'knight@castle.org');"
                          "INSERT INTO prefs VALUES('SGS_TournamentVersion', 'string', '4');"
                          "INSERT INTO prefs VALUES('Ch_IsPlaying', 'int', 1);"
                          "INSERT INTO prefs VALUES('Ch_LevelID', 'int', 7);");
    std::ofstream(dir + "/play.txt") << "wait 5s\n"
                                        "tap Canvas/MainPage/Buttons/Adventure\nwait 10\n"
                                        "tap Canvas/AdventureWindow/Panel/Tournament\nwait 10\n"
                                        "screenshot " << dir << "/tournament.png\n"
                                        // Headless frames run ahead of the clock: ten minutes of them leave the
                                        // server's answers ample real time to come.
                                        "tap Canvas/AdventureWindow/TournamentPanel/Box/Subscribe\nwait 600s\n"
                                        "quit\n";
    auto r = testutil::RunProgram("--headless --debug-events --profile " + db + " --score-server " + server.host() +
                                  " --score-ca " + testutil::TestCertificates::Get().File("ca.pem") + " --script " +
                                  dir + "/play.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(r.Contains("nothing to tap")) << r.output;
    EXPECT_TRUE(r.Contains("[TorvelService] Tournament: 4")) << r.output;
    bool asked = false, deleted = false;
    for (const std::string& fields : server.Query("SELECT fields FROM requests")) {
        asked |= fields.find(R"(["Type", "VersionCheck"])") != std::string::npos;
        deleted |= fields.find(R"(["Type", "Delete"])") != std::string::npos;
    }
    EXPECT_TRUE(asked);
    EXPECT_TRUE(deleted) << "the player's row is deleted";
    std::string email = "<none>", level = "<none>";
    for (const std::string& row : testutil::RawRows(db)) {
        if (row.rfind("SGS_TournamentEmail|", 0) == 0) email = row.substr(row.rfind('|') + 1);
        if (row.rfind("Ch_LevelID|", 0) == 0) level = row.substr(row.rfind('|') + 1);
    }
    EXPECT_EQ(email, "");
    EXPECT_EQ(level, "0") << "leaving the tournament starts a fresh run";
}

}  // namespace
