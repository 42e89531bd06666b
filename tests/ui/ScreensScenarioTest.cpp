// The screens as a player meets them in a level: the real "Game" scene over the knight's fixture rooms, with
// the rules running (so a panel really stops game time), keys held and the screens' buttons tapped.
#include "../game/character/KnightScenario.h"
#include "ModalPanelsFixture.h"

using namespace engine;
using namespace game;

namespace {

class ScreensScenarioTest : public knighttest::KnightScenarioTest {
protected:
    // Plays the stored run with the rules on: they compute the pause and the time scale every frame.
    void StartWithRules(const knighttest::StoredRun& run = {}) {
        Start(run);
        GameRules* rules = GameRules::gameRules.get();
        ASSERT_NE(rules, nullptr);
        rules->isFocused = true;
        rules->SetEnabled(true);
        Frames(1);
        rules->StopAllRoutines();  // no boot here: the rules must not move on to the menu
    }
    GameObject* Ui(const std::string& path) const { return GameObject::Find(path); }
    // Taps a UI element by its path in the scene, after a frame that lays it out.
    bool TapUi(const std::string& path) {
        Frames(1);
        GameObject* g = Ui(path);
        EXPECT_NE(g, nullptr) << path;
        return g && Input::Tap(g);
    }
    // Plays until `done` holds, at most `limit` frames.
    bool PlayUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

TEST_F(ScreensScenarioTest, StandingAtAnUnlitBrazierAsksAndEitherAnswerLetsTheKnightWalkOn) {
    StartWithRules();
    BrazierCheckpoint* cold = Brazier("Brazier1");
    ASSERT_NE(cold, nullptr);
    ASSERT_FALSE(cold->isShutdown);
    const float bx = cold->transform()->position().x;
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > bx - 0.2f; }));
    ASSERT_TRUE(PlayUntil([] { return UIModalPanelsManager::isVisible(); }, 200)) << "standing still beside it asks";
    EXPECT_EQ(testutil::ModalTitle(), "A cold brazier");
    Frames(1);
    EXPECT_TRUE(GameRules::isPaused);
    EXPECT_EQ(Time::timeScale, 0);

    ASSERT_TRUE(TapUi("ModalPanels/MainPanel/Modal/No"));
    Frames(1);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_FALSE(cold->isShutdown) << "asking lights nothing";
    const float x = At().x;
    Hold(Key::D);
    Play(30);
    Release(Key::D);
    EXPECT_GT(At().x, x + 1) << "the keys reach the knight again";

    // Back to it: after its rest it asks again, and Return answers from the keyboard.
    ASSERT_TRUE(HoldUntil(Key::A, [&] { return At().x < bx + 0.2f; }));
    ASSERT_TRUE(PlayUntil([] { return UIModalPanelsManager::isVisible(); }, 400));
    Tap(Key::Return);
    Frames(1);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    Hold(Key::A);
    Play(30);
    Release(Key::A);
    EXPECT_LT(At().x, bx - 1);
}

}  // namespace
