#include "game/character/GroundCheck.h"

#include <algorithm>

#include "engine/Time.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(GroundCheck)

void GroundCheck::Describe(engine::Describer& d) {
    int mask = static_cast<int>(overlapMask);
    d.Field("overlapMask", mask);
    overlapMask = static_cast<uint32_t>(mask);
    d.Field("useCircle", useCircle);
}

void GroundCheck::ApplyProbe(engine::GameObject* found, float dt) {
    lastCollider = found;
    isGrounded_ = found != nullptr;
    if (found) colliderName = found->name;
    groundTimer_ = isGrounded_ ? 0.3f : std::max(groundTimer_ - dt, 0.0f);
}

void GroundCheck::FixedUpdate() { ApplyProbe(Probe(), engine::Time::fixedDeltaTime); }

// The overlap query belongs to the physics layer; until it is attached nothing is found.
engine::GameObject* GroundCheck::Probe() const { return nullptr; }

}  // namespace game
