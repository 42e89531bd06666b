/*
 * Feeds key and mouse events between frames and checks, through a component that records what its
 * Update saw, that an edge is visible for one frame.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/Input.h"

namespace {

// Window events are read before the frame starts; the frame's Update must still see their edges.
class EdgeProbe : public engine::Component {
    BRAZIER_COMPONENT(EdgeProbe)
public:
    void Update() override {
        keyDown = engine::Input::GetKeyDown(engine::Key::Space);
        ended = engine::Input::touchCount() == 1 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended;
    }
    bool keyDown = false, ended = false;
};

class InputFrameTest : public testutil::EngineTest {};

TEST_F(InputFrameTest, EventsFedBeforeAFrameReachItsUpdateAndAreGoneAfterIt) {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<EdgeProbe>();
    Frames(1);
    engine::Input::SetKey(engine::Key::Space, true);
    Frames(1);
    EXPECT_TRUE(probe->keyDown);
    Frames(1);
    EXPECT_FALSE(probe->keyDown);
    engine::Input::SetMouseButton(0, true);
    Frames(1);
    engine::Input::SetMouseButton(0, false);
    Frames(1);
    // The mouse button acts as a touch here: its release shows up as a touch in phase Ended during
    // that frame's Update, and no touch remains once the frame is over.
    EXPECT_TRUE(probe->ended);
    EXPECT_EQ(engine::Input::touchCount(), 0);
}

}  // namespace
