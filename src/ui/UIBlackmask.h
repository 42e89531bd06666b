// The full-screen black layer that hides a level while it is built and fades around boss introductions.
// Its fades run on game time, so they hold while the game is slowed to a stop.
#pragma once

#include "engine/Describe.h"
#include "engine/EventList.h"

namespace engine {
class Image;
}

namespace game {

class UIBlackmask : public engine::Component {
    BRAZIER_COMPONENT(UIBlackmask)
public:
    static inline engine::Ref<UIBlackmask> manager;

    // ---- authored
    engine::EventList Hidden;  // run once a fade-out has cleared the screen
    engine::Ref<engine::Image> blackMask;

    engine::RoutineHandle mask;  // the running fade, or none

    // Each does nothing without a manager.
    static void SetVisible();
    static void ShowBlackMask(float speed);
    static void HideBlackMask(float speed);
    // Whether the mask is on screen at all (at whatever opacity).
    static bool isShown();

    void Awake() override { manager = this; }
    void Describe(engine::Describer& d) override;

private:
    engine::Routine Showing(float speed);
    engine::Routine Hiding(float speed);
};

}  // namespace game
