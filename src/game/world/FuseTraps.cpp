/*
 * Runs two delayed bursts. The explosion trap burns in a routine started by OnToggle, with
 * isShutdown marking it as lit; the water trap counts down in Update and calls its own OnToggle at
 * zero. Both look for the knight with KnightWithin only at the moment of the burst, so he escapes
 * the hit by leaving in time.
 */
#include "game/world/FuseTraps.h"

#include <cmath>

#include "engine/Template.h"
#include "engine/Time.h"
#include "game/character/Character.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(ExplosionTrap)
BRAZIER_REGISTER_COMPONENT(WaterTrap)

namespace {
// Changes every tenth of a second of game time: at 3.25 s the floor of 32.5 is 32, even; at 3.35 s
// it is 33, odd.
bool EvenTenth() { return static_cast<long>(std::floor(engine::Time::time * 10)) % 2 == 0; }

// The knight, when he stands within `reach` of the point (`inclusive`: at exactly `reach` too).
Character* KnightWithin(engine::Vector3 at, float reach, bool inclusive) {
    Character* knight = Character::active.get();
    if (!knight) return nullptr;
    const float d = engine::Vector2::Distance(engine::Vector2(knight->transform()->position()), engine::Vector2(at));
    return (inclusive ? d <= reach : d < reach) ? knight : nullptr;
}
}  // namespace

// ---- ExplosionTrap

void ExplosionTrap::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("trapRenderer", trapRenderer);
    d.Field("normalTrap", normalTrap);
    d.Field("activeTrap", activeTrap);
    d.Field("explosionTrapAwakeSound", explosionTrapAwakeSound);
    d.Field("explosionEffect", explosionEffect);
    d.Field("explosionFrozenEffect", explosionFrozenEffect);
    d.Field("ticksCount", ticksCount);
}

void ExplosionTrap::Update() {
    // Once the trap is lit this blinking stops, because Fuse sets the sprite itself.
    if (!isShutdown) trap::SetSprite(trapRenderer.get(), EvenTenth() ? normalTrap : activeTrap);
}

void ExplosionTrap::OnToggle(bool toggle) {
    if (isShutdown || isFrozen() || !toggle) return;
    // Set before the routine starts, so a second touch cannot light a second fuse.
    isShutdown = true;
    fuse_ = StartRoutine(Fuse());
}

engine::Routine ExplosionTrap::Fuse() {
    // The fuse's hiss outlives the trap.
    if (engine::GameObject* hiss = explosionTrapAwakeSound.get()) {
        hiss->transform()->SetParent(nullptr, true);
        hiss->SetActive(true);
    }
    const float lit = engine::Time::time;
    for (int i = 0; i < ticksCount; ++i) {
        trap::SetSprite(trapRenderer.get(), i % 2 == 0 ? normalTrap : activeTrap);
        // Each wait is measured from the lighting, not from the previous tick, so frame delays do
        // not add up. With 25 ticks the last one ends 1.25 s after lighting.
        co_await trap::Until(lit + 0.05f * static_cast<float>(i + 1));
    }
    const engine::Vector3 at = transform()->position();
    // Ice counts only here, at the end of the fuse: a trap frozen and thawed while burning still
    // explodes. One that is frozen now loses its ice and is armed again, ready for another touch.
    if (isFrozen()) {
        if (!explosionFrozenEffect.empty()) engine::Spawn(explosionFrozenEffect, at);
        OnUnfreeze();
        isShutdown = false;
        co_return;
    }
    if (!explosionEffect.empty()) engine::Spawn(explosionEffect, at);
    if (Character* knight = KnightWithin(at, 1.5f, false)) knight->TakeDamage(at);
    engine::Destroy(gameObject());
}

// ---- WaterTrap

void WaterTrap::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("standBlink", standBlink);
    d.Field("localPosition", localPosition);
    d.Field("trapDebris", trapDebris);
    d.Field("trapExplosionSound", trapExplosionSound);
}

void WaterTrap::OnCharacterTrigger() {
    if (isReadyDestroy) return;
    isReadyDestroy = true;
    trap::Play(trapExplosionSound.get());
    trap::Show(standBlink.get(), true);
}

void WaterTrap::Update() {
    if (isFrozen()) {
        // The countdown waits under the ice.
        trap::Enable(localPosition.get(), false);
        trap::Show(standBlink.get(), false);
        return;
    }
    if (!isReadyDestroy) return;
    timeToDestroy -= engine::Time::deltaTime;
    // Repeated every frame because the frozen branch turns the motion off; this brings it back
    // after a thaw.
    trap::Enable(localPosition.get(), true);
    trap::Show(standBlink.get(), EvenTenth());
    if (timeToDestroy <= 0) OnToggle(true);
}

void WaterTrap::OnToggle(bool) {
    // Update keeps calling this each frame once the time is up, until the delayed Destroy takes
    // effect; the flag keeps debris and damage to one burst.
    if (isDestroying) return;
    isDestroying = true;
    const engine::Vector3 at = transform()->position();
    if (!trapDebris.empty()) engine::Spawn(trapDebris, at);
    if (Character* knight = KnightWithin(at, 2, true)) knight->TakeDamage(at);
    engine::Destroy(gameObject(), 0.2f);
}

void WaterTrap::OnFreeze() {
    Trap::OnFreeze();
    // The base call comes first, since the overlay may not exist before it.
    if (engine::GameObject* ice = freezingEffect.get()) ice->transform()->SetPosition(transform()->position());
}

}  // namespace game
