// The swinging traps: a giant axe on a pendulum and a spiked ball circling on a chain. Both keep their phase
// while off or frozen and go on from where they stopped.
#pragma once

#include "audio/SoundObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Trap.h"

namespace game {

// Swings ±80 degrees with an eased turn at each end; one swing there and back takes 2 / 0.65 seconds.
class GiantAxe : public Trap {
    BRAZIER_COMPONENT(GiantAxe)
public:
    engine::Ref<engine::GameObject> axe;
    engine::Ref<SoundObject> axeSound;

    void Describe(engine::Describer& d) override;
    void OnToggle(bool toggle) override;
    void Update() override;

    float angle() const { return angle_; }

private:
    float localTime = 0;
    float angle_ = -80;
};

// The ball circles the trap at `distance` (breathing in and out with the ping-pong), 50 x `speed` degrees a
// second, its chain drawn back to the centre.
class GiantMace : public Trap {
    BRAZIER_COMPONENT(GiantMace)
public:
    engine::Ref<engine::SpriteRenderer> maceHand;
    engine::Ref<engine::LineRenderer> maceChain;
    float speed = 1;
    float distance = 2;
    bool allowPingPong = false;
    float pingPongMultiply = 1;
    float pingPongSpeed = 1;
    engine::Ref<SoundObject> maceLoopSound;

    void Describe(engine::Describer& d) override;
    void OnToggle(bool toggle) override { isShutdown = toggle; }
    void OnFreeze() override;
    void Update() override;

    float angle() const { return angle_; }

private:
    float angle_ = 0;
    float localTime = 0;
};

}  // namespace game
