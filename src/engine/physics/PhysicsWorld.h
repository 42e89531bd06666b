// The physics subsystem: one Box2D world stepped once per engine physics step (0.02 s), with the transform
// sync before the step and the trigger and collision callbacks after it. It registers itself with the Engine
// on first use (a body or collider coming into play, a query, or Physics2D::Init) and lives for the process.
#pragma once

#include <cstddef>

#include "engine/Engine.h"

namespace engine {

class PhysicsWorld final : public Subsystem {
public:
    static PhysicsWorld& Get();

    void PhysicsStep(float dt) override;
    // Before the other subsystems' physics work, which may read the new poses.
    int Order() const override { return -100; }

    // What is in the world now (tests, benchmarks, the developer panel).
    std::size_t BodyCount() const;
    std::size_t ContactCount() const;
    std::size_t TriggerPairCount() const;

private:
    PhysicsWorld() = default;
};

}  // namespace engine
