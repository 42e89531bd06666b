#include "game/character/StateBody.h"

#include "engine/anim/Animator.h"

namespace game {

void StateBody::Describe(engine::Describer& d) {
    d.Field("anim", anim);
    d.Field("currentModel", currentModel);
}

void StateBody::Awake() {
    if (!anim)
        if (engine::GameObject* model = currentModel.get()) anim = model->GetComponent<engine::Animator>();
}

void StateBody::SetState(AnimatorStates requested) {
    engine::GameObject* model = currentModel.get();
    engine::Animator* machine = anim.get();
    if (!model || !machine || !model->activeInHierarchy()) return;
    AnimatorStates applied = overrideAnimation ? overrideState : requested;
    machine->speed = applied == AnimatorStates::Walk ? GetWalkSpeed() : 1.0f;
    const std::string name = engine::EnumName(applied);
    // A body without that clip shows its idle pose rather than nothing.
    const std::string& play = machine->HasState(name) ? name : kIdle;
    if (machine->currentState() != play) machine->Play(play, 0);
    state_ = applied;
}

void StateBody::OverrideState(AnimatorStates animationState) {
    overrideAnimation = true;
    overrideState = animationState;
    SetState(animationState);
}

}  // namespace game
