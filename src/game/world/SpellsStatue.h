// The spell statue: three lights show the knight's spell levels; using it opens the spells window.
#pragma once

#include "game/world/Usable.h"

namespace game {

class AnimateLightBlinks;

class SpellsStatue : public Usable {
    BRAZIER_COMPONENT(SpellsStatue)
public:
    engine::Ref<engine::GameObject> leftFire, rightFire;
    engine::Ref<AnimateLightBlinks> knivesBlinks, immortalsBlinks, jumpsBlinks;

    void Describe(engine::Describer& d) override;
    void FixedUpdate() override;
    static constexpr float kUseTime = 2.5f;  // seconds of standing still before the statue opens the spells
    void OnCharacterUse(float time) override;
    float UseProgress(float time) override { return StandShare(time, kUseTime); }
};

}  // namespace game
