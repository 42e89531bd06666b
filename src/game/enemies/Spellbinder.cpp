/*
 * Lets a grounded caster keep a single orb in flight. OnUpdate checks the view, the timers and the
 * orb held in currentFlameOrb before it starts AttackRoutine, which fills that reference after the
 * wind-up. OnDeath uses the same reference to end the orb together with its caster.
 */
#include "game/enemies/Spellbinder.h"

#include "audio/SoundObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(SpellbinderBullet)
BRAZIER_REGISTER_COMPONENT(Spellbinder)

using engine::Vector2;
using engine::Vector3;

void SpellbinderBullet::OnTrigger(engine::GameObject* other) {
    // Contacts with level geometry never reach the base, so the orb flies on; nor do contacts
    // after its destruction has been requested.
    if (other->CompareTag("Ground") || gameObject()->IsDestroyRequested()) return;
    Bullet::OnTrigger(other);
}

void Spellbinder::Describe(engine::Describer& d) {
    Unit::Describe(d);
    d.Field("flameOrb", flameOrb);
    DescribeLayerMask(d, "pathLayer", pathLayer);
    d.Field("castSound", castSound);
}

void Spellbinder::OnUpdate() {
    if (!inBlockRange() || stopMotionByTime > 0) return;
    const float dt = engine::Time::deltaTime;
    checkTime_ -= dt;
    attackDelay_ -= dt;
    Vector3 target;
    if (!KnightCentre(target)) return;
    const Vector3 from = Centre(position());
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(Vector2(from), Vector2(target - from).normalized(), kRay, pathLayer);
    // An orb whose destruction is already requested counts as gone, even if the reference still
    // resolves.
    const bool orbAlive = currentFlameOrb && !currentFlameOrb->gameObject()->IsDestroyRequested();
    // A ray that meets nothing counts as a clear view; a hit on something other than the knight
    // blocks the cast.
    if ((!hit || IsKnightCollider(hit.collider)) && attackDelay_ <= 0 && !orbAlive && checkTime_ <= 0) {
        if (Vector3::Distance(from, target) < kSight) {
            attackDelay_ = kCooldown;
            FaceKnight(true);
            StartGestalt(AttackRoutine());
        }
        checkTime_ = 0.1f;
    }
}

engine::Routine Spellbinder::AttackRoutine() {
    // Leaving here does not clear the gestalt, so the caster stays passive until a hit or a freeze
    // calls StopGestalt.
    if (!isGrounded()) co_return;
    SetVelocity({0, velocity().y});
    OverrideState(AnimatorStates::Attack);
    Character* knight = Knight();
    const Vector3 from = Centre(position());
    // The direction is fixed before the wind-up, so the orb does not follow a knight who moves
    // meanwhile. Without a knight it is the zero vector.
    const Vector3 aim = knight ? (knight->transform()->position() + Vector3(0, 1, 0) - from).normalized() : Vector3();
    float windUp = kWindUp;
    while (windUp > 0) {
        windUp -= engine::Time::deltaTime;
        FaceKnight(false);
        co_await engine::NextFrame();
    }
    if (SoundObject* s = castSound.get()) s->Play();
    const Vector3 at = position() + Vector3(isTurnedLeft() ? -0.45f : 0.45f, 0.75f, 0);
    if (engine::GameObject* orb = flameOrb.empty() ? nullptr : engine::Spawn(flameOrb, at)) {
        currentFlameOrb = orb->GetComponent<Bullet>();
        if (Bullet* b = currentFlameOrb.get()) b->SetDirection(aim * kOrbSpeed);
    }
    co_await engine::WaitForSeconds(kRecovery);
    RestLook();
    ClearGestalt();
}

void Spellbinder::OnDeath() {
    Unit::OnDeath();
    // The orb may have ended by itself already; the test keeps its end effect from being shown a
    // second time.
    if (Bullet* orb = currentFlameOrb.get(); orb && !orb->gameObject()->IsDestroyRequested()) {
        orb->SpawnDestroyEffect();
        engine::Destroy(orb->gameObject());
    }
}

}  // namespace game
