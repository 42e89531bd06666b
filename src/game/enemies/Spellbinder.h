// The spellbinder: casts one slow flame orb at a time, which flies through walls for five seconds. Its orb
// dies with it.
#pragma once

#include "game/enemies/TimedBullet.h"
#include "game/enemies/Unit.h"

namespace game {

class SoundObject;

// The flame orb: lives `time` seconds and passes through level geometry; anything else it touches ends it.
class SpellbinderBullet : public TimedBullet {
    BRAZIER_COMPONENT(SpellbinderBullet)
public:
    SpellbinderBullet() { time = 5; }
    void OnTrigger(engine::GameObject* other) override;
};

class Spellbinder : public Unit {
    BRAZIER_COMPONENT(Spellbinder)
public:
    static constexpr float kWindUp = 0.5f, kRecovery = 0.2f, kCooldown = 1.5f, kSight = 10, kRay = 20,
                           kOrbSpeed = 5;
    engine::TemplateRef flameOrb;
    engine::Ref<Bullet> currentFlameOrb;
    uint32_t pathLayer = 0;
    engine::Ref<SoundObject> castSound;

    void OnUpdate() override;
    void OnDeath() override;
    void Describe(engine::Describer& d) override;

private:
    engine::Routine AttackRoutine();
    float checkTime_ = 0, attackDelay_ = 0;
};

}  // namespace game
