#include "ui/UIControlls.h"

#include "engine/Time.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIControlls)
BRAZIER_REGISTER_COMPONENT(UICharacterController)
BRAZIER_REGISTER_COMPONENT(RepeatPressEventTrigger)

void UICharacterController::Set(bool pressed) {
    if (Character* knight = Character::active.get())
        knight->characterControlls[static_cast<std::size_t>(characterConstrollerButton)] = pressed;
}

void RepeatPressEventTrigger::OnPointerDown() {
    ison = false;
    isPointDown = true;
    lastInvokeTime = engine::Time::time;
}

void RepeatPressEventTrigger::Update() {
    if (!isPointDown || ison) return;
    if (engine::Time::time - lastInvokeTime > interval) {
        ison = true;
        lastInvokeTime = engine::Time::time;
    }
}

}  // namespace game
