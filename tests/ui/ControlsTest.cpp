// The on-screen controls of the real "Game" scene, pressed through the UI's own hit test as fingers and the
// mouse press them: they play the knight, come into sight with touch or the setting, let go when a screen hides
// them, and tell what a button does when it is held.
#include "../game/character/KnightScenario.h"
#include "data/Lexicon.h"
#include "engine/LaunchOptions.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIRect.h"
#include "ui/UIControlls.h"

using namespace engine;
using namespace game;

namespace {

class ControlsTest : public knighttest::KnightScenarioTest {
protected:
    void SetUp() override {
        KnightScenarioTest::SetUp();
        UIControlls::touchUsed = false;
        LaunchOptions::Get().touchControls = false;
    }
    void TearDown() override {
        UIControlls::touchUsed = false;
        LaunchOptions::Get().touchControls = false;
        KnightScenarioTest::TearDown();
    }
    static GameObject* Button(const char* name) {
        GameObject* controls = UIControlls::canvas();
        Transform* t = controls ? controls->transform()->Find(std::string("Pad/") + name) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static Vector2 CentreOf(const char* name) {
        GameObject* b = Button(name);
        return b ? UIRect::Of(b)->screenRect().center() : Vector2(-1, -1);
    }
    // A finger put on (or lifted from) a point of the screen.
    static void Finger(int id, Vector2 at, bool down) { Input::SetTouch(id, at, down); }
    bool Held(CharacterConstrollerButton b) const { return knight->characterControlls[static_cast<std::size_t>(b)]; }
};

using B = CharacterConstrollerButton;

TEST_F(ControlsTest, FingersAndTheMouseOnTheButtonsPlayTheKnight) {
    Start();
    ASSERT_NE(UIControlls::manager.get(), nullptr) << "the scene places the controls";
    EXPECT_FALSE(UIControlls::isShown()) << "out of sight on a desktop until touch is used";
    // The first touch only brings them up: the hidden pad took no press.
    Finger(1, CentreOf("Right"), true);
    Frames(1);
    EXPECT_TRUE(UIControlls::isShown());
    EXPECT_FALSE(Held(B::Right));
    Finger(1, CentreOf("Right"), false);
    Frames(1);

    const float x0 = At().x;
    Finger(1, CentreOf("Right"), true);
    Play(60);
    EXPECT_TRUE(Held(B::Right));
    EXPECT_NEAR(knight->velocity().x, 4.5f, 0.05f);
    EXPECT_GT(At().x - x0, 3.5f);
    auto* plate = Button("Right")->GetComponent<Image>();
    auto* icon = Button("Right")->GetComponent<UICharacterControllerIcon>();
    EXPECT_EQ(plate->color, icon->pressedColor) << "a held button shows it";
    // A second finger jumps while the first keeps walking.
    Finger(2, CentreOf("Jump"), true);
    Frames(1);
    EXPECT_TRUE(Held(B::Jump));
    Play(3);
    EXPECT_GT(knight->velocity().y, 5);
    Finger(2, CentreOf("Jump"), false);
    Frames(1);
    EXPECT_FALSE(Held(B::Jump));
    EXPECT_TRUE(Held(B::Right));
    Finger(1, CentreOf("Right"), false);
    Play(60);
    EXPECT_FALSE(Held(B::Right));
    EXPECT_NEAR(knight->velocity().x, 0, 0.05f);
    EXPECT_EQ(plate->color, icon->normalColor);

    // The mouse is the first finger.
    Input::SetMousePosition(CentreOf("Left"));
    Input::SetMouseButton(0, true);
    Play(40);
    EXPECT_TRUE(Held(B::Left));
    EXPECT_NEAR(knight->velocity().x, -4.5f, 0.05f);
    Input::SetMouseButton(0, false);
    Frames(1);
    EXPECT_FALSE(Held(B::Left));
}

TEST_F(ControlsTest, TheyComeWithTouchOrTheSettingAndTheKeysSendThemAway) {
    Start();
    auto* pad = UIControlls::manager->pad.get();
    ASSERT_NE(pad, nullptr);
    EXPECT_FALSE(UIControlls::isShown());
    EXPECT_FALSE(pad->blocksRaycasts) << "out of sight, out of the pointer's way";
    // A touch on another screen is no touch of the game.
    panel->SetActive(true);
    Finger(1, {960, 540}, true);
    Frames(1);
    Finger(1, {960, 540}, false);
    Frames(1);
    EXPECT_FALSE(UIControlls::isShown()) << "the game-over panel took that touch";
    panel->SetActive(false);
    Finger(1, {960, 540}, true);
    Frames(1);
    Finger(1, {960, 540}, false);
    Frames(1);
    EXPECT_TRUE(UIControlls::isShown());
    EXPECT_TRUE(pad->blocksRaycasts);
    Tap(Key::D);
    Frames(1);
    EXPECT_FALSE(UIControlls::isShown()) << "a game key sends them away";

    Profiler::SetSettingBoolValue(UIControlls::kSettingKey, true);
    Frames(1);
    EXPECT_TRUE(UIControlls::isShown());
    Tap(Key::D);
    Frames(1);
    EXPECT_TRUE(UIControlls::isShown()) << "the setting holds them";
    Profiler::SetSettingBoolValue(UIControlls::kSettingKey, false);
    LaunchOptions::Get().touchControls = true;
    Frames(1);
    EXPECT_TRUE(UIControlls::isShown()) << "--touch-controls";
}

TEST_F(ControlsTest, AScreenThatHidesThemLetsGoOfAHeldButton) {
    LaunchOptions::Get().touchControls = true;
    Start();
    Finger(1, CentreOf("Right"), true);
    Play(30);
    ASSERT_TRUE(Held(B::Right));
    UIControlls::controlls()->SetActive(false);  // as the death screen hides them
    EXPECT_FALSE(Held(B::Right));
    Play(40);
    EXPECT_NEAR(knight->velocity().x, 0, 0.05f) << "the finger still down walks him no further";
    Finger(1, CentreOf("Right"), false);
    UIControlls::controlls()->SetActive(true);
    Frames(1);
    EXPECT_FALSE(Held(B::Right));
}

TEST_F(ControlsTest, HoldingAButtonTellsWhatItDoes) {
    Profiler::SetSettingStringValue("Language", "russian");
    Profiler::SetSettingBoolValue("SettingsDetected", true);
    LaunchOptions::Get().touchControls = true;
    Start();
    GameObject* tip = Button("Tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->activeSelf());
    Finger(1, CentreOf("Attack"), true);
    Play(20);
    EXPECT_FALSE(tip->activeSelf()) << "a short press is a throw";
    Time::timeScale = 0;  // the tip comes on real time, paused or not
    Play(15);
    Time::timeScale = 1;
    ASSERT_TRUE(tip->activeSelf());
    EXPECT_EQ(tip->GetComponentInChildren<Text>()->text, Lexicon::GetDef("UI.Controls.AttackTip"));
    EXPECT_EQ(tip->GetComponentInChildren<Text>()->text, "Бросить нож");
    Finger(1, CentreOf("Attack"), false);
    Frames(1);
    EXPECT_FALSE(tip->activeSelf());
}

}  // namespace
