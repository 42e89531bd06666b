// The ghost: hovers around a point near the knight, picked anew every 3.5 s, and casts a bolt at him from
// there, through walls. Only storm and the king's blade can hurt it; it leaves its fading body behind.
#pragma once

#include "game/enemies/TimedBullet.h"
#include "game/enemies/Unit.h"

namespace game {

class AnimateColor;
class AnimateLightBlinks;
class SoundObject;

// The ghost's bolt: lives `time` seconds, passes through everything and ends only on the knight.
class GhostBullet : public TimedBullet {
    BRAZIER_COMPONENT(GhostBullet)
public:
    GhostBullet() { time = 2; }
    void OnTrigger(engine::GameObject* other) override;
};

class Ghost : public Unit {
    BRAZIER_COMPONENT(Ghost)
public:
    static constexpr float kWindUp = 0.7f, kRecovery = 0.2f, kCooldown = 3.5f, kSwitch = 3.5f, kSight = 10,
                           kFlight = 1.8f, kBoltSpeed = 5, kBodyLinger = 4;
    engine::TemplateRef ghostBullet;
    engine::Ref<AnimateColor> animateColor;
    engine::Ref<AnimateLightBlinks> lightBlinks;
    float followingDistance = 2.4f;
    engine::Ref<SoundObject> castSound;
    engine::Vector3 hoverPoint() const { return followingOffset_; }

    void OnUpdate() override;
    // Only storm and king hits reach the ghost.
    void TakeDamage(int damage, engine::Vector3 position, OrbElement orbElement) override;
    void OnDeath() override;
    void Describe(engine::Describer& d) override;

private:
    engine::Routine AttackRoutine();
    float attackDelay_ = 0, timeForSwitching_ = 0;
    engine::Vector3 followingOffset_;
};

}  // namespace game
