// A pit of fire in the floor: flames, light and the burning hazard come and go together.
#pragma once

#include "audio/SoundObject.h"
#include "fx/SmartAnimator.h"
#include "game/world/Trap.h"

namespace game {

class Firepit : public Trap {
    BRAZIER_COMPONENT(Firepit)
public:
    engine::Ref<engine::Collider2D> dangerCollder;
    engine::Ref<SmartAnimator> smartAnimator;
    engine::Ref<SoundObject> firepitUp, fireLoopSound;
    engine::Ref<engine::GameObject> lightObject, firePitFireArea;

    void Describe(engine::Describer& d) override;
    void OnAwake() override { Apply(isShutdown ? 1 : 3); }
    // A toggle to the state it already has changes nothing: no second ignition.
    void OnToggle(bool toggle) override;

private:
    void Apply(int animation);
};

}  // namespace game
