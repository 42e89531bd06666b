/*
 * Holds the animation state of a body and lets a stored override replace the requested one.
 */
#include "game/character/StateBody.h"

namespace game {

void StateBody::Describe(engine::Describer& d) {
    d.Field("currentModel", currentModel);
}

void StateBody::SetState(AnimatorStates requested) {
    // OverrideState stores its override before this exit, so an inactive model takes it at the
    // next SetState after reactivation.
    if (engine::GameObject* model = currentModel.get(); model && !model->activeInHierarchy()) return;
    state_ = overrideAnimation ? overrideState : requested;
}

void StateBody::OverrideState(AnimatorStates animationState) {
    overrideAnimation = true;
    overrideState = animationState;
    SetState(animationState);
}

}  // namespace game
