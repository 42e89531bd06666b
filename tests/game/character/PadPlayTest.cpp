// SDL's virtual game controller, read through the display's event loop as a real pad would be, plays the
// knight: plugged in mid-level, it walks him, jumps and throws; pulled out, what it held lets go.
#include <SDL.h>

#include "KnightScenario.h"
#include "engine/Bindings.h"

namespace knighttest {
namespace {

class PadPlayTest : public KnightScenarioTest {
protected:
    void TearDown() override {
        if (pad_) SDL_JoystickClose(pad_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        Display::ClosePads();
        KnightScenarioTest::TearDown();
    }
    // Plugs a virtual pad in; the display finds it on its next poll.
    void PlugIn() {
        ASSERT_TRUE(Display::OpenPads());
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(index_, 0) << SDL_GetError();
        pad_ = SDL_JoystickOpen(index_);
        ASSERT_NE(pad_, nullptr);
        Display::PollEvents();
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad_, b, down ? 1 : 0);
        SDL_JoystickUpdate();
    }
    void Axis(SDL_GameControllerAxis a, float v) {
        SDL_JoystickSetVirtualAxis(pad_, a, static_cast<Sint16>(v * 32767));
        SDL_JoystickUpdate();
    }
    // Frames with the display's events read before each, as the program's event pump does.
    void PlayPolled(int frames) {
        for (int i = 0; i < frames; ++i) {
            Display::PollEvents();
            Frames(1);
        }
    }
    SDL_Joystick* pad_ = nullptr;
    int index_ = -1;
};

TEST_F(PadPlayTest, AVirtualPadPluggedInMidLevelWalksJumpsAndThrows) {
    Start({6, 0, 1});
    PlayPolled(10);
    PlugIn();
    EXPECT_EQ(Input::padCount(), 1);

    const float x0 = At().x;
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    PlayPolled(60);
    EXPECT_GT(At().x - x0, 3.5f) << "the stick walks him right";
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f);
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    PlayPolled(40);
    EXPECT_TRUE(knight->isTurnedLeft());
    EXPECT_LT(knight->velocity().x, -4.0f) << "the d-pad walks him left";
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
    PlayPolled(30);

    Button(SDL_CONTROLLER_BUTTON_A, true);
    float top = Height();
    for (int i = 0; i < 30; ++i) {
        PlayPolled(1);
        top = std::max(top, Height());
    }
    Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_GT(top, 1.0f) << "the south button jumps";
    PlayPolled(60);

    const int knives = knight->curKnives();
    Button(SDL_CONTROLLER_BUTTON_X, true);
    PlayPolled(3);
    Button(SDL_CONTROLLER_BUTTON_X, false);
    PlayPolled(20);
    EXPECT_LT(knight->curKnives(), knives) << "the west button throws";

    // Pulled out while the stick is pushed: the knight stops rather than walking on by himself.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    PlayPolled(20);
    SDL_JoystickClose(pad_);
    pad_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
    index_ = -1;
    PlayPolled(40);
    EXPECT_EQ(Input::padCount(), 0);
    EXPECT_NEAR(knight->velocity().x, 0, 0.05f);
}

}  // namespace
}  // namespace knighttest
