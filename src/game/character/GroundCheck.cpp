#include "game/character/GroundCheck.h"

#include <algorithm>

#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(GroundCheck)

void GroundCheck::Describe(engine::Describer& d) {
    int mask = static_cast<int>(overlapMask);
    d.Field("overlapMask", mask);
    overlapMask = static_cast<uint32_t>(mask);
    // Templates may name the layers instead of giving the bits.
    std::vector<std::string> layers;
    d.Field("overlapLayers", layers);
    if (d.reading() && !layers.empty()) {
        overlapMask = 0;
        for (const std::string& name : layers) {
            int layer = engine::Layers::NameToLayer(name);
            if (layer < 0) engine::Log::Warning("[GroundCheck] Unknown layer \"" + name + "\"");
            else overlapMask |= 1u << layer;
        }
    }
    d.Field("useCircle", useCircle);
}

void GroundCheck::ApplyProbe(engine::GameObject* found, float dt) {
    lastCollider = found;
    isGrounded_ = found != nullptr;
    if (found) colliderName = found->name;
    groundTimer_ = isGrounded_ ? 0.3f : std::max(groundTimer_ - dt, 0.0f);
}

void GroundCheck::FixedUpdate() { ApplyProbe(Probe(), engine::Time::fixedDeltaTime); }

engine::GameObject* GroundCheck::Probe() const {
    engine::Vector3 p = transform()->position();
    engine::Vector2 at{p.x, p.y - 0.1f};
    engine::Collider2D* found = useCircle ? engine::Physics2D::OverlapCircle(at, 0.1f, overlapMask)
                                          : engine::Physics2D::OverlapPoint(at, overlapMask);
    return found ? found->gameObject() : nullptr;
}

}  // namespace game
