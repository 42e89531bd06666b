// The knight's foot sensor: each physics step it probes a small spot below the feet.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Describe.h"

namespace game {

class GroundCheck : public engine::Component {
    BRAZIER_COMPONENT(GroundCheck)
public:
    uint32_t overlapMask = 0;
    bool useCircle = false;
    engine::Ref<engine::GameObject> lastCollider;  // under the foot, or none
    std::string colliderName;

    bool isGrounded() const { return isGrounded_; }
    float groundTimer() const { return groundTimer_; }

    // Takes the probe's result for one physics step of dt seconds.
    void ApplyProbe(engine::GameObject* found, float dt);
    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;

private:
    // The ground object at 0.1 below the sensor (a circle of 0.1 or a point), against overlapMask.
    engine::GameObject* Probe() const;
    bool isGrounded_ = false;
    float groundTimer_ = 0;
};

}  // namespace game
