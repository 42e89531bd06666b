// The animated-body base of the knight, the enemies and the menu knight: it turns an AnimatorStates value into
// the state its animation machine plays, with an override that wins over every request.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

class StateBody : public engine::Component {
public:
    // The body sprite's object; a body whose sprite object is inactive keeps its state.
    engine::Ref<engine::GameObject> currentModel;
    bool overrideAnimation = false;
    AnimatorStates overrideState = AnimatorStates::Idle;

    AnimatorStates state() const { return state_; }
    // Applies a state; while overridden the override is applied instead.
    void SetState(AnimatorStates requested);

    virtual void OverrideState(AnimatorStates animationState);
    virtual float GetWalkSpeed() { return 1; }
    void FreeAnimation() { overrideAnimation = false; }
    engine::RoutineHandle IStart(engine::Routine routine) { return StartRoutine(std::move(routine)); }

    void Describe(engine::Describer& d) override;

protected:
    AnimatorStates state_ = AnimatorStates::Idle;
};

}  // namespace game
