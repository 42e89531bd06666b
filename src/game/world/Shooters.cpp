/*
 * Turns each accepted signal into one projectile. The OnToggle of Cannon and Shooter works out a
 * start point and a velocity and hands both to Launch, which spawns the template and passes the
 * velocity to its Bullet. The toggle value is not read. The cannon's facing is held in its
 * renderer's flipX, so the Rotate operations turn it first and then fire.
 */
#include "game/world/Shooters.h"

#include "engine/Log.h"
#include "engine/Template.h"
#include "game/character/Bullet.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Cannon)
BRAZIER_REGISTER_COMPONENT(Shooter)

namespace {
// A copy of the projectile template at `at`, launched with `velocity`.
void Launch(engine::Component* owner, const engine::TemplateRef& t, engine::Vector3 at, engine::Vector3 velocity) {
    engine::GameObject* shot = t.empty() ? nullptr : engine::Spawn(t, at);
    // An unset template and a failed spawn end in the same logged error, and the signal is spent.
    if (!shot) {
        engine::Log::Error("[Traps] '" + owner->gameObject()->Path() + "' has no projectile to fire");
        return;
    }
    if (Bullet* b = shot->GetComponent<Bullet>()) b->SetDirection(velocity);
}
}  // namespace

// ---- Cannon

void Cannon::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("bullet", bullet);
    d.Field("cannonRenderer", cannonRenderer);
    d.Field("shotingEffect", shotingEffect);
    d.Field("cannonShotSound", cannonShotSound);
    d.Op("RotateRight", &Cannon::RotateRight);
    d.Op("RotateLeft", &Cannon::RotateLeft);
    d.Op("RotateSide", &Cannon::RotateSide);
}

// Without a renderer the cannon counts as facing left, and Face has no effect.
bool Cannon::facingRight() const {
    const engine::SpriteRenderer* r = cannonRenderer.get();
    return r && r->flipX;
}

void Cannon::Face(bool right) {
    if (engine::SpriteRenderer* r = cannonRenderer.get()) r->flipX = right;
}

void Cannon::OnToggle(bool) {
    // Tested before the sound and the effect, so a frozen cannon gives no sign of firing. The
    // Rotate operations still turn it.
    if (isFrozen()) return;
    trap::Play(cannonShotSound.get());
    const float side = facingRight() ? 1.0f : -1.0f;
    // Facing left at (3, 2), the muzzle is at (2.6, 2.59) and the ball leaves at (-8, 0). The
    // depth is then set to 0, whatever the cannon's own.
    engine::Vector3 muzzle = transform()->position() + engine::Vector3(0.4f * side, 0.59f, 0);
    muzzle.z = 0;
    if (!shotingEffect.empty()) engine::Spawn(shotingEffect, muzzle);
    Launch(this, bullet, muzzle, {8 * side, 0, 0});
}

void Cannon::RotateRight() {
    Face(true);
    OnToggle(true);
}

void Cannon::RotateLeft() {
    Face(false);
    OnToggle(true);
}

void Cannon::RotateSide() {
    Face(!facingRight());
    OnToggle(true);
}

// ---- Shooter

void Shooter::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("bulletPreff", bulletPreff);
    d.Field("bulletDirection", bulletDirection);
    d.Field("bulletSpeed", bulletSpeed);
    d.Field("shotSound", shotSound);
}

void Shooter::OnToggle(bool) {
    trap::Play(shotSound.get());
    const engine::Vector3 at = transform()->position();
    SoundObject::SingletonPlay("ShooterTrap", at);
    engine::Vector3 dir;
    // Each case gives a unit vector, so bulletSpeed alone sets the pace: Left at speed 5 is (-5,
    // 0, 0). There is no default, so a new direction needs its own case.
    switch (bulletDirection) {
        case OneDirection::Up: dir = {0, 1, 0}; break;
        case OneDirection::Down: dir = {0, -1, 0}; break;
        case OneDirection::Left: dir = {-1, 0, 0}; break;
        case OneDirection::Right: dir = {1, 0, 0}; break;
    }
    Launch(this, bulletPreff, at, dir * bulletSpeed);
}

}  // namespace game
