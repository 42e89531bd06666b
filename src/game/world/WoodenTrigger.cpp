/*
 * Lifts a lever while it is used and lets it sink between uses, until it is thrown. OnCharacterUse
 * adds progress and fires the event at 1; FixedUpdate drains it, poses the hand and drives the
 * loop sound.
 */
#include "game/world/WoodenTrigger.h"

#include "engine/Time.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(WoodenTrigger)

void WoodenTrigger::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("triggerHand", triggerHand);
    d.Field("activationEvent", activationEvent);
    d.Field("progress", progress);
    d.Field("loopSound", loopSound);
    d.Field("endSound", endSound);
}

void WoodenTrigger::OnCharacterUse(float) {
    if (isShutdown) return;
    if (isFrozen()) OnUnfreeze();
    progress = engine::Mathf::Clamp01(progress + engine::Time::deltaTime);
    if (progress >= 1) {
        isShutdown = true;
        // FixedUpdate no longer poses the hand once isShutdown is set, so the final angle is set
        // here.
        if (auto* hand = triggerHand.get()) hand->transform()->SetLocalRotation(-75);
        if (auto* s = endSound.get()) s->Play();
        activationEvent.Invoke();
    }
}

void WoodenTrigger::FixedUpdate() {
    SoundObject* loop = loopSound.get();
    if (isShutdown || isFrozen()) {
        if (loop) loop->isLerpMuteEnabled = true;
        return;
    }
    progress = engine::Mathf::Clamp01(progress - 0.2f * engine::Time::fixedDeltaTime);
    // Progress 0 gives 75 degrees, 0.5 gives 0 and 1 gives -75.
    if (auto* hand = triggerHand.get()) hand->transform()->SetLocalRotation(engine::Mathf::LerpAngle(75, -75, progress));
    if (loop) loop->isLerpMuteEnabled = !(progress > 0 && progress < 1);
}

}  // namespace game
