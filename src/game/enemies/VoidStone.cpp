/*
 * Steers a floating enemy by line of sight and breaks it into loose shards when it dies. The base
 * step calls OnUpdate, which renews the slowing effect on a close knight, then either brakes or
 * aims a new velocity after a ray cast. OnDeath sets the shards free before it hands over to the
 * base death.
 */
#include "game/enemies/VoidStone.h"

#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "fx/ColorEffects.h"
#include "fx/MotionEffects.h"
#include "fx/SelfDestroy.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(VoidStone)

using engine::Vector2;
using engine::Vector3;

void VoidStone::VoidStoneShard::Describe(engine::Describer& d) {
    d.Field("shard", shard);
    d.Field("body", body);
    d.Field("collider", collider);
    d.Field("animateColor", animateColor);
    d.Field("debrisSimulation", debrisSimulation);
}

void VoidStone::Describe(engine::Describer& d) {
    Unit::Describe(d);
    DescribeLayerMask(d, "pathLayer", pathLayer);
    d.Field("shards", shards);
}

void VoidStone::OnUpdate() {
    Character* knight = Knight();
    if (!knight) return;
    const Vector3 knightAt = knight->transform()->position(), here = position();
    // The drag works through walls.
    if (Vector3::Distance(Centre(here), Centre(knightAt)) < kSlowReach) knight->SetSlowTime(0.1f);
    const float dt = engine::Time::deltaTime;
    if (!inBlockRange() || Vector3::Distance(here, knightAt) < kKeepAway) {
        SetVelocity(Vector2::Lerp(velocity(), {0, 0}, std::min(dt, 1.0f)));
        return;
    }
    // The delay starts at 0, so the first frame in range steers at once; later ones cast a ray
    // every 0.1 seconds at most.
    motionDelay_ -= dt;
    if (motionDelay_ > 0) return;
    motionDelay_ = kSteerEvery;
    const Vector3 from = Centre(here), to = Centre(knightAt);
    // The first hit decides, so pathLayer must hold the knight's layer as well as the walls.
    // Beyond 20 units the ray misses him even if he is in range.
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(Vector2(from), Vector2(to - from).normalized(), kRay, pathLayer);
    // Out of sight it drifts on, braked by the base step.
    if (hit && IsKnightCollider(hit.collider))
        SetVelocity(Vector2::Slerp(velocity(), Vector2(to - from).normalized() * kDrift, 65 * dt));
}

void VoidStone::OnDeath() {
    for (VoidStoneShard& s : shards) {
        engine::GameObject* piece = s.shard.get();
        if (!piece) continue;
        if (auto* c = s.collider.get()) c->SetIsTrigger(false);
        if (auto* b = s.body.get()) b->SetGravityScale(1);
        if (auto* d = s.debrisSimulation.get()) d->SetEnabled(true);
        if (auto* a = s.animateColor.get()) a->SetEnabled(true);
        // Detached from the stone, the shard can fall on its own for its 3 seconds.
        piece->transform()->SetParent(nullptr, true);
        if (piece->transform()->childCount() > 0) engine::Destroy(piece->transform()->GetChild(0)->gameObject());
        piece->AddComponent<SelfDestroy>()->time = kShardLife;
    }
    Unit::OnDeath();
}

}  // namespace game
