// The pause menu as a player meets it in the real program: a new run starts on the first campaign level, its
// first tutorial card is closed with Return, Escape opens the pause menu, the menu's "Menu" is confirmed, and
// the main menu's Adventure continues the run. Every tap must reach its button, or the script stops.
#include <gtest/gtest.h>

#include <fstream>

#include "ProgramRunner.h"

namespace {

TEST(ScreensProgram, EscapePausesTheRunLeavesToTheMenuAndAdventureContinuesIt) {
    const std::string dir = testutil::TempDir("screens");
    std::ofstream(dir + "/pause.txt") << "wait 9s\n"  // the boot, the load, the level
                                         "tap BuffChooser/Panel/Box/Skip\nwait 1s\n"  // no boon
                                         "press Return\nwait 2\nrelease Return\n"  // the first card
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

}  // namespace
