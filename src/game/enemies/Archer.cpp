/*
 * Adds a ranged attack to Unit's step: OnUpdate runs two timers, casts a ray towards the knight
 * and passes AttackRoutine to StartGestalt when the ray allows a shot. While the gestalt is set,
 * Unit::Update does not reach OnUpdate, so both timers stand still during the attack. The routine
 * gives control back by clearing the gestalt as its last step.
 */
#include "game/enemies/Archer.h"

#include "audio/SoundObject.h"
#include "core/MathPlus.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/character/Bullet.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Archer)

using engine::Vector2;
using engine::Vector3;

void Archer::Describe(engine::Describer& d) {
    Unit::Describe(d);
    d.Field("arrow", arrow);
    DescribeLayerMask(d, "bulletCheck", bulletCheck);
    d.Field("attackDistance", attackDistance);
    d.Field("attackSound", attackSound);
}

// The point lies on the side the archer faces, so it changes sides when he turns.
Vector3 Archer::Muzzle() const { return position() + Vector3(isTurnedLeft() ? -0.3f : 0.3f, 0.4f, 0); }

void Archer::OnUpdate() {
    if (!inBlockRange() || stopMotionByTime > 0) return;
    const float dt = engine::Time::deltaTime;
    checkTime_ -= dt;
    attackDelay_ -= dt;
    if (checkTime_ > 0 || attackDelay_ > 0) return;
    Vector3 target;
    const Vector3 from = Centre(position());
    if (KnightCentre(target) && Vector3::Distance(from, target) < kSight) {
        engine::RaycastHit2D hit =
            engine::Physics2D::Raycast(Vector2(from), Vector2(target - from).normalized(), attackDistance, bulletCheck);
        // Anything but level geometry counts as a clear shot.
        if (hit && !hit.collider->CompareTag("Ground")) {
            // The delay starts to run down only after the attack has ended, so two uninterrupted
            // shots lie about 0.5 + 0.2 + 1.5 = 2.2 seconds apart.
            attackDelay_ = kCooldown;
            FaceKnight(true);
            StartGestalt(AttackRoutine());
        }
    }
    checkTime_ = 0.1f;
}

engine::Routine Archer::AttackRoutine() {
    // An archer caught in the air gives up, and stays passive until something hits or freezes it.
    if (!isGrounded()) co_return;
    SetVelocity({0, velocity().y});
    OverrideState(AnimatorStates::Attack);
    Character* knight = Knight();
    const Vector3 aimAt = knight ? knight->transform()->position() + Vector3(0, 0.5f, 0) : Muzzle();
    // The launch velocity is settled before the wind-up, so steps the knight takes during it do
    // not change the shot. The random term varies the last argument between 0.85 and 1.15.
    const Vector3 launch = MathPlus::CalculateTrajectoryVelocity(Muzzle(), aimAt, 1 + engine::Random::Range(-0.15f, 0.15f));
    float windUp = kWindUp;
    while (windUp > 0) {
        windUp -= engine::Time::deltaTime;
        FaceKnight(false);
        co_await engine::NextFrame();
    }
    if (SoundObject* s = attackSound.get()) s->Play();
    if (engine::GameObject* shot = arrow.empty() ? nullptr : engine::Spawn(arrow, Muzzle()))
        if (Bullet* b = shot->GetComponent<Bullet>()) b->SetDirection(launch);
    co_await engine::WaitForSeconds(kRecovery);
    RestLook();
    ClearGestalt();
}

}  // namespace game
