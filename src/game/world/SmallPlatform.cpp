/*
 * Platforms that break when their countdown in Update runs out, or at once when OnToggle is called
 * from elsewhere. SmallPlatform counts down from the start and is then destroyed. TempPlatform
 * counts only after a touch has armed it, and is either destroyed or taken through Break and
 * Restore. In both, a flag set on the first break keeps the timer and an outside call from
 * breaking it twice.
 */
#include "game/world/SmallPlatform.h"

#include "engine/Time.h"
#include "fx/SmartAnimator.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(SmallPlatform)
BRAZIER_REGISTER_COMPONENT(SolidPlatform)
BRAZIER_REGISTER_COMPONENT(TempPlatform)

void SmallPlatform::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("smartAnimator", smartAnimator);
    d.Field("platformTimer", platformTimer);
    d.Field("destroyDebris", destroyDebris);
}

void SmallPlatform::OnAwake() { trap::Animate(smartAnimator.get(), 0); }

void SmallPlatform::Update() {
    platformTimer -= engine::Time::deltaTime;
    // This stays true on each frame of the 0.2 s before the node goes; the guard in OnToggle
    // absorbs the repeated calls.
    if (platformTimer <= 0) OnToggle(true);
}

void SmallPlatform::OnToggle(bool) {
    if (isReadyToDestroy) return;
    isReadyToDestroy = true;
    trap::Animate(smartAnimator.get(), 2);
    if (!destroyDebris.empty()) engine::Spawn(destroyDebris, transform()->position());
    engine::Destroy(gameObject(), 0.2f);
}

// ---- TempPlatform

void TempPlatform::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("destroyDebris", destroyDebris);
    d.Field("firstStandDebris", firstStandDebris);
    d.Field("smartAnimator", smartAnimator);
    d.Field("freezingPlatformPreff", freezingPlatformPreff);
    d.Field("platformBody", platformBody);
    d.Field("respawnTime", respawnTime);
}

void TempPlatform::OnCharacterTrigger() {
    // Further touches neither restart the countdown nor spawn the debris again.
    if (isDestroying || isReadyDestroy) return;
    isDestroying = true;
    if (!firstStandDebris.empty()) engine::Spawn(firstStandDebris, transform()->position());
}

void TempPlatform::Update() {
    // Freezing pauses the countdown: a ledge frozen with 1.2 s left still has 1.2 s when it thaws.
    if (!isDestroying || isReadyDestroy || isFrozen()) return;
    timeToDestroy -= engine::Time::deltaTime;
    if (timeToDestroy <= 0) OnToggle(true);
}

// Breaks the ledge even if it was never touched or is frozen.
void TempPlatform::OnToggle(bool) {
    if (isReadyDestroy) return;
    isReadyDestroy = true;
    trap::Animate(smartAnimator.get(), 1);
    if (!destroyDebris.empty()) engine::Spawn(destroyDebris, transform()->position());
    // To come back, only the body is hidden; this component's node stays to carry the delayed
    // calls.
    if (respawnTime > 0 && platformBody) {
        Invoke([this] { Break(); }, 0.2f);
    } else {
        engine::Destroy(gameObject(), 0.2f);
    }
}

void TempPlatform::Break() {
    trap::Show(platformBody.get(), false);
    // The ice and the frozen state are cleared here so that the ledge returns thawed and can be
    // iced again.
    if (auto* ice = freezingEffect.get()) engine::Destroy(ice);
    freezingEffect.reset();
    SetIsFrozen(false);
    Invoke([this] { Restore(); }, respawnTime);
}

void TempPlatform::Restore() {
    isDestroying = isReadyDestroy = false;
    // Must match the starting value in the class, or later rounds would last differently from the
    // first.
    timeToDestroy = 2;
    trap::Show(platformBody.get(), true);
    trap::Animate(smartAnimator.get(), 0);
}

void TempPlatform::OnFreeze() {
    SetIsFrozen(true);
    if (freezingEffect || freezingPlatformPreff.empty()) return;
    freezingEffect = engine::Spawn(freezingPlatformPreff, transform()->position(), 0, transform());
}

}  // namespace game
