/*
 * Runs a floating caster that hovers near the knight and shoots from there. OnUpdate flies towards
 * followingOffset_ and considers an attack only within 2 units of it; AttackRoutine then winds up,
 * spawns the bolt and clears the gestalt so that Unit's step resumes. Damage is filtered by
 * element before the base sees it. OnDeath separates the body model from the ghost, so the fade
 * can outlast the ghost's own object.
 */
#include "game/enemies/Ghost.h"

#include "audio/SoundObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/ColorEffects.h"
#include "game/character/Character.h"
#include "game/progression/AchievementsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(GhostBullet)
BRAZIER_REGISTER_COMPONENT(Ghost)

using engine::Vector2;
using engine::Vector3;

void GhostBullet::OnTrigger(engine::GameObject* other) {
    // The destroy test keeps a bolt that is already due to go from handling a second contact.
    if (IsKnight(other) && !gameObject()->IsDestroyRequested()) Bullet::OnTrigger(other);
}

void Ghost::Describe(engine::Describer& d) {
    Unit::Describe(d);
    d.Field("ghostBullet", ghostBullet);
    d.Field("animateColor", animateColor);
    d.Field("lightBlinks", lightBlinks);
    d.Field("followingDistance", followingDistance);
    d.Field("castSound", castSound);
}

void Ghost::OnUpdate() {
    // This exit also covers a missing knight, for whom inBlockRange is false, so the code below
    // uses the pointer without a test. Zeroing the velocity undoes the movement Unit::Update has
    // just applied.
    if (!inBlockRange() || stopMotionByTime > 0) {
        SetVelocity({0, 0});
        return;
    }
    const float dt = engine::Time::deltaTime;
    timeForSwitching_ -= dt;
    attackDelay_ -= dt;
    Character* knight = Knight();
    const Vector3 knightAt = knight->transform()->position();
    if (timeForSwitching_ <= 0) {
        timeForSwitching_ = kSwitch;
        Vector2 around = RandomOffset(followingDistance);
        // The point lies on a circle around a spot 0.4 above the knight's position and stays put
        // until the next switch, even if he walks away.
        followingOffset_ = knightAt + Vector3(around.x, 0.4f + around.y, 0);
    }
    const Vector3 here = position();
    if (Vector3::Distance(here, followingOffset_) > 2) {
        Vector2 v = Vector2(followingOffset_ - here).normalized() * kFlight;
        SetVelocity(v);
        SetTurnedLeft(v.x < 0);
    } else if (attackDelay_ <= 0 && Vector3::Distance(Centre(here), Centre(knightAt)) < kSight) {
        // No line of sight needed: the bolt goes through walls.
        attackDelay_ = kCooldown;
        FaceKnight(true);
        StartGestalt(AttackRoutine());
    }
}

engine::Routine Ghost::AttackRoutine() {
    if (SoundObject* s = castSound.get()) s->Play();
    SetVelocity({0, velocity().y});
    OverrideState(AnimatorStates::Attack);
    float windUp = kWindUp;
    while (windUp > 0) {
        windUp -= engine::Time::deltaTime;
        FaceKnight(false);
        co_await engine::NextFrame();
    }
    const Vector3 at = position() + Vector3(isTurnedLeft() ? -0.45f : 0.45f, 0.75f, 0);
    if (engine::GameObject* bolt = ghostBullet.empty() ? nullptr : engine::Spawn(ghostBullet, at)) {
        Vector3 target;
        // Aimed at the knight as he stands now.
        Vector2 dir = KnightCentre(target) ? Vector2(target - Centre(position())).normalized() : Vector2();
        if (Bullet* b = bolt->GetComponent<Bullet>()) b->SetDirection(Vector3(dir.x, dir.y, 0) * kBoltSpeed);
    }
    co_await engine::WaitForSeconds(kRecovery);
    // Idle is set directly, since RestLook would choose Jump or Falling for a body off the ground.
    OverrideState(AnimatorStates::Idle);
    ClearGestalt();
}

void Ghost::TakeDamage(int damage, Vector3 at, OrbElement orbElement) {
    // Refused ahead of the base call, other elements cause no flash, push or loss of hearts, and
    // they do not break ice either.
    if (orbElement != OrbElement::Storm && orbElement != OrbElement::King) return;
    Unit::TakeDamage(damage, at, orbElement);
}

void Ghost::OnDeath() {
    OverrideState(AnimatorStates::Death);
    if (AnimateLightBlinks* blinks = lightBlinks.get()) {
        blinks->SetEnabled(false);
        if (blinks->sprite) blinks->sprite->SetEnabled(false);
    }
    engine::GameObject* model = currentModel.get();
    // Unit::TakeDamage has hidden this sprite just before calling OnDeath, so it must be shown
    // again for the fade to be seen.
    if (engine::SpriteRenderer* sprite = modelSprite()) sprite->SetEnabled(true);
    if (AnimateColor* fade = animateColor.get()) fade->SetEnabled(true);
    // The body outlives the ghost's object for a while.
    if (model) model->transform()->SetParent(nullptr, true);
    AchievementsManager::SolidCondition(AchievementID::GhostBuster, 1);
    Unit::OnDeath();
    // Once detached, the model no longer goes with its former parent and needs its own timed end,
    // here after 4 seconds.
    if (model) engine::Destroy(model, kBodyLinger);
}

}  // namespace game
