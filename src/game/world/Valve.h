// The valve: a wheel the knight turns; after a full turn it locks for a while, then reopens a little unwound.
#pragma once

#include "audio/SoundObject.h"
#include "fx/SmartAnimator.h"
#include "game/world/Usable.h"

namespace game {

class Valve : public Usable {
    BRAZIER_COMPONENT(Valve)
public:
    engine::Ref<SmartAnimator> smartAnimator;
    float force = 1;
    float fallScale = 0.2f;
    float rechargeTime = 1;
    float progress = 0;
    float characterUsingTime = 0;
    float rechargeDelay = 1;
    engine::Ref<SoundObject> loopUpSound, loopDownSound;

    bool isUsing() const { return characterUsingTime > 0; }

    void Describe(engine::Describer& d) override;
    void OnCharacterUse(float time) override;
    void FixedUpdate() override;
    float GetProgress() override { return progress; }
};

}  // namespace game
