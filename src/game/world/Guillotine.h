// A blade in the ceiling that drops when the knight passes beneath it, falls at 7.5 units a second to the
// ground and breaks there. The blade's own hazard parts do the hurting.
#pragma once

#include <cstdint>

#include "audio/SoundObject.h"
#include "engine/Routine.h"
#include "game/world/Trap.h"

namespace game {

class Guillotine : public Trap {
    BRAZIER_COMPONENT(Guillotine)
public:
    engine::TemplateRef detachDebris;
    uint32_t groundLayer = 0, characterLayer = 0;
    engine::TemplateRef debris;
    engine::Ref<SoundObject> guillotineAwake;

    void Describe(engine::Describer& d) override;
    void FixedUpdate() override;
    // Drops, whatever the value; once.
    void OnToggle(bool toggle) override;

    bool falling() const { return fall_.IsRunning(); }

private:
    engine::Routine Fall();
    engine::RoutineHandle fall_;
};

}  // namespace game
