/*
 * Runs the real program and judges it by its exit code and output alone. A plain boot must reach
 * the menu, a faulty script must be refused with code 2 and the number of its bad line, and a good
 * script must be able to end the run itself.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ProgramRunner.h"

using testutil::RunProgram;

namespace {

TEST(Program, BootsAndLoadsTheMenuThroughTheLoadingSceneAfterThreeSeconds) {
    std::string dir = testutil::TempDir("boot");
    // Five seconds leave room for the load that begins at 3.0 to finish.
    auto r = RunProgram("--headless --seconds 5 --debug-events --seed 1 --profile " + dir + "/p.db");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(r.Contains("[Loading] Loading Menu through LoadingScene at 3.0")) << r.output;
    EXPECT_TRUE(r.Contains("[Loading] Menu loaded")) << r.output;
}

TEST(Program, ScriptsReportTheLineOfAnUnknownCommandOrKey) {
    std::string dir = testutil::TempDir("script");
    const std::pair<std::string, std::string> cases[] = {
        {"wait 2\njump\n", "script line 2: unknown command 'jump'"},
        {"# a comment\n\npress Kazoo\n", "script line 3: unknown key 'Kazoo'"},
        {"press pad:kazoo\n", "script line 1: unknown pad button 'kazoo'"},
        {"wait x\n", "script line 1: bad wait 'x'"},
    };
    for (auto& [text, message] : cases) {
        std::ofstream(dir + "/s.txt") << text;
        auto r = RunProgram("--headless --frames 5 --profile " + dir + "/p.db --script " + dir + "/s.txt");
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.Contains(message)) << r.output;
    }
}

TEST(Program, AScriptCanQuitAndRejectsUnknownOptions) {
    std::string dir = testutil::TempDir("quit");
    std::ofstream(dir + "/s.txt") << "wait 3\npress A\nwait 0.5s\nrelease A\nquit\n";
    auto r = RunProgram("--headless --frames 100000 --profile " + dir + "/p.db --script " + dir + "/s.txt");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(RunProgram("--no-such-option").exitCode, 2);
}

}  // namespace
