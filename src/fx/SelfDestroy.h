// Removes its object a set time after it first runs: the short-lived effects (puffs, dust, sparks, the
// question mark). With `particlesControll` its particle systems stop looping towards the end, so that the
// last particles fade before the object goes.
#pragma once

#include "engine/Describe.h"

namespace game {

class SelfDestroy : public engine::Component {
    BRAZIER_COMPONENT(SelfDestroy)
public:
    float time = 1;
    bool dontRefreshTime = false;
    bool particlesControll = false;

    // Starts the countdown again (unless dontRefreshTime) and restarts the particle systems.
    void RestartTime();

    void Start() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    void LoopParticles(bool loop, bool play);
    float delay_ = 0;
};

}  // namespace game
