// The black sweep across the screen that covers room moves and respawns: a full-screen black panel slides in,
// the middle action runs while the screen is covered, and the panel slides on and out. Real time throughout,
// so a sweep finishes whatever the game's time scale.
#pragma once

#include <functional>

#include "engine/Describe.h"
#include "engine/Math.h"

namespace engine {
class UIRect;
}

namespace game {

class UIBlackslides : public engine::Component {
    BRAZIER_COMPONENT(UIBlackslides)
public:
    enum class SlidingType { LeftToRight = 0, RightToLeft = 1, TopToDown = 2, DownToTop = 3 };

    static inline engine::Ref<UIBlackslides> manager;

    // ---- authored: the black panel, moved by its anchored position (reference pixels)
    engine::Ref<engine::UIRect> rectTransform;

    engine::RoutineHandle rectSliding;  // the running sweep, or none
    std::function<void()> middleAction;  // until it has run

    // Stops a running sweep (its action is dropped) and starts a new one. Without a manager on screen the
    // action runs at once: a room move or respawn must never wait for a sweep that cannot come.
    static void Slide(SlidingType slidingType, std::function<void()> middleAction);
    static bool isSliding() { return manager && manager->rectSliding.IsRunning(); }
    // The last request and how many there were, with or without a manager: what the developer panel shows and
    // what tests of the callers check.
    static inline SlidingType lastType = SlidingType::LeftToRight;
    static inline int slideCount = 0;

    // Where a sweep starts, covers and ends; false for a type outside the table.
    static bool Positions(SlidingType type, engine::Vector2& start, engine::Vector2& end);

    static constexpr float kSpeed = 2;       // half a second per half of the sweep
    static constexpr float kHold = 0.15f;    // real seconds before and after the action

    void Awake() override { manager = this; }
    void Describe(engine::Describer& d) override;

private:
    engine::Routine Sliding(engine::Vector2 start, engine::Vector2 end);
    void ShowPanel(bool shown);
};

}  // namespace game
