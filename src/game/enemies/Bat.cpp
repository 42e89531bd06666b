/*
 * Switches a flier between two modes kept in isAwaken: hung under a ceiling as a trigger, or
 * flying with a solid collider. GroundByCeiling and Wake make the switch, and the event hooks
 * decide which of them applies; isSpawned_ keeps the generation and movement hooks from hanging a
 * bat that a spawner placed. While awake, OnUpdate chooses a target point every 0.2 to 0.8 seconds
 * and steers towards it in between.
 */
#include "game/enemies/Bat.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Bat)

using engine::Vector2;
using engine::Vector3;

void Bat::Describe(engine::Describer& d) {
    Unit::Describe(d);
    DescribeLayerMask(d, "groundLayer", groundLayer);
    DescribeLayerMask(d, "pathLayer", pathLayer);
    d.Field("isAwaken", isAwaken);
}

void Bat::GroundByCeiling() {
    if (isDead()) return;
    if (engine::Collider2D* c = physicsCollider.get()) c->SetIsTrigger(true);
    SetVelocity({0, 0});
    // The ray starts at the spawn point, so a bat that has flown away returns to its own ceiling.
    // Without a hit it falls asleep where it is.
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(unitSpawnPoint, {0, 1}, 999, groundLayer);
    if (hit) transform()->SetPosition({hit.point.x, hit.point.y - 0.2f, 0});
    isAwaken = false;
    OverrideState(AnimatorStates::Idle);
}

void Bat::Wake() {
    isAwaken = true;
    if (engine::Collider2D* c = physicsCollider.get()) c->SetIsTrigger(false);
    OverrideState(AnimatorStates::Walk);
}

void Bat::OnGenerate(GeneratorDifficulty levelDifficulty) {
    Unit::OnGenerate(levelDifficulty);
    // The base call may have requested destruction over the difficulty; such a bat is not hung.
    if (!gameObject()->IsDestroyRequested() && !isSpawned_) GroundByCeiling();
}

void Bat::OnCharacterMoved(LevelBox* levelBox) {
    Unit::OnCharacterMoved(levelBox);
    if (!isSpawned_) GroundByCeiling();
}

void Bat::OnSpawn(Vector2) {
    isSpawned_ = true;
    Wake();
}

void Bat::OnKnifeSound() {
    if (!isAwaken && !isDead() && inBlockRange()) Wake();
}

void Bat::TakeDamage(int damage, Vector3 at, OrbElement orbElement) {
    // Wake comes first because it sets the Walk look, which would otherwise cover the Damaged look
    // set by the base.
    if (!isDead()) Wake();
    Unit::TakeDamage(damage, at, orbElement);
}

void Bat::OnUpdate() {
    if (!isAwaken || !inBlockRange() || stopMotionByTime > 0) return;
    const float dt = engine::Time::deltaTime;
    const Vector2 here(position());
    timeForSwitching_ -= dt;
    if (timeForSwitching_ <= 0) {
        // Flipped at each choice, so without a clear view a random point 5 away alternates with
        // the short hop or hover.
        isSelf_ = !isSelf_;
        timeForSwitching_ = 0.5f + engine::Random::Range(-0.3f, 0.3f);
        Vector3 knightCentre;
        // The result needs no test: inBlockRange above is false without a knight.
        KnightCentre(knightCentre);
        engine::RaycastHit2D hit =
            engine::Physics2D::Raycast(here, (Vector2(knightCentre) - here).normalized(), kSight, pathLayer);
        if (hit && !hit.collider->CompareTag("Ground"))
            followingOffset_ = Vector2(knightCentre);
        else if (isSelf_)
            followingOffset_ = here + RandomOffset(kWander);
        else
            // Out of sight: a short hop back from the wall that blocks the view, or a hover in place.
            followingOffset_ = hit ? here + (here - hit.point).normalized() * 0.25f : here;
    }
    if (Vector2::Distance(here, followingOffset_) <= 0.1f) return;
    OverrideState(AnimatorStates::Walk);
    // The blend aims at a speed of 10, so the bat picks up speed quickly, and the clamp then holds
    // it to 3.
    Vector2 v = Vector2::Slerp(velocity(), (followingOffset_ - here).normalized() * 10, 5 * dt);
    v = Vector2::ClampMagnitude(v, kMaxSpeed);
    SetVelocity(v);
    SetTurnedLeft(v.x < 0);
}

}  // namespace game
