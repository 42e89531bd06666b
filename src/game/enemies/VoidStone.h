// The void stone: a floating rock that drifts towards the knight whenever it sees him and drags at him, as a
// web does, when he comes within 1.2. At death its shards drop and fade.
#pragma once

#include <vector>

#include "game/enemies/Unit.h"

namespace engine {
class BoxCollider2D;
}

namespace game {

class AnimateColor;
class DebrisSimulation;

class VoidStone : public Unit {
    BRAZIER_COMPONENT(VoidStone)
public:
    static constexpr float kSlowReach = 1.2f, kKeepAway = 1, kRay = 20, kDrift = 1.5f, kSteerEvery = 0.1f,
                           kShardLife = 3;
    struct VoidStoneShard {
        engine::Ref<engine::GameObject> shard;
        engine::Ref<engine::Rigidbody2D> body;
        engine::Ref<engine::BoxCollider2D> collider;
        engine::Ref<AnimateColor> animateColor;
        engine::Ref<DebrisSimulation> debrisSimulation;
        void Describe(engine::Describer& d);
    };
    uint32_t pathLayer = 0;
    std::vector<VoidStoneShard> shards;

    void OnUpdate() override;
    void OnDeath() override;
    void Describe(engine::Describer& d) override;

private:
    float motionDelay_ = 0;
};

}  // namespace game
