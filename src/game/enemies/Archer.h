// The archer: looks for the knight every 0.1 s and, when a clear line reaches him within 10, winds up for half
// a second and looses a ballistic arrow aimed where he stood at the start of the wind-up.
#pragma once

#include "game/enemies/Unit.h"

namespace game {

class SoundObject;

class Archer : public Unit {
    BRAZIER_COMPONENT(Archer)
public:
    static constexpr float kWindUp = 0.5f, kRecovery = 0.2f, kCooldown = 1.5f, kSight = 10;
    engine::TemplateRef arrow;
    uint32_t bulletCheck = 0;
    float attackDistance = 10;
    engine::Ref<SoundObject> attackSound;

    void OnUpdate() override;
    void Describe(engine::Describer& d) override;

private:
    engine::Routine AttackRoutine();
    engine::Vector3 Muzzle() const;
    float checkTime_ = 0, attackDelay_ = 0;
};

}  // namespace game
