/*
 * Raises progress while the knight turns the valve and lets it unwind in physics steps.
 * OnCharacterUse adds to progress per frame, while FixedUpdate drains it, drives animation and
 * sounds, and counts down the lock. The two meet only through the shared fields progress,
 * characterUsingTime, isShutdown and rechargeDelay.
 */
#include "game/world/Valve.h"

#include "engine/Time.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Valve)

void Valve::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("smartAnimator", smartAnimator);
    d.Field("force", force);
    d.Field("fallScale", fallScale);
    d.Field("rechargeTime", rechargeTime);
    d.Field("progress", progress);
    d.Field("rechargeDelay", rechargeDelay);
    d.Field("loopUpSound", loopUpSound);
    d.Field("loopDownSound", loopDownSound);
}

void Valve::OnCharacterUse(float) {
    if (isFrozen()) OnUnfreeze();
    // Refreshed by each use and run down in FixedUpdate, so isUsing holds for about 0.1 s after
    // the last use and bridges physics steps that fall between frames.
    characterUsingTime = 0.1f;
    float next = engine::Mathf::Clamp01(progress + engine::Time::deltaTime * force);
    // Clamp01 stops at exactly 1, so an equality test is enough.
    if (next == 1.0f) {
        if (Character* knight = Character::active.get()) knight->lastUsable.reset();
        isShutdown = true;
        rechargeDelay = rechargeTime;
    }
    progress = next;
}

void Valve::FixedUpdate() {
    const float dt = engine::Time::fixedDeltaTime;
    SmartAnimator* anim = smartAnimator.get();
    SoundObject* up = loopUpSound.get();
    SoundObject* down = loopDownSound.get();
    if (isShutdown) {
        if (anim) anim->SetAnimation(0);
        if (up) up->isLerpMuteEnabled = true;
        if (down) down->isLerpMuteEnabled = true;
        rechargeDelay -= dt;
        if (rechargeDelay <= 0) {
            isShutdown = false;
            // Reopen a little unwound, so the knight's next frame of use does not end the turn at once.
            progress -= 0.1f;
        }
        return;
    }
    if (isFrozen()) {
        if (anim) {
            anim->SetAnimation(0);
            anim->speed = 0;
        }
        if (up) up->isLerpMuteEnabled = true;
        if (down) down->isLerpMuteEnabled = true;
        return;
    }
    characterUsingTime -= dt;
    // The drain also runs during use. With force 1 and fallScale 0.2 a held valve gains 1 - 0.2 =
    // 0.8 a second, about 1.25 s for a full turn.
    progress = engine::Mathf::Clamp01(progress - dt * fallScale * force);
    bool moving = progress > 0 && progress < 1;
    if (isUsing()) {
        if (up) up->isLerpMuteEnabled = !moving;
        if (down) down->isLerpMuteEnabled = true;
    } else {
        if (down) down->isLerpMuteEnabled = !moving;
        if (up) up->isLerpMuteEnabled = true;
    }
    if (anim) {
        anim->speed = progress == 0 ? 0 : force;
        int want = isUsing() ? 1 : 0;
        if (anim->ID != want) anim->SetAnimation(want);
    }
}

}  // namespace game
