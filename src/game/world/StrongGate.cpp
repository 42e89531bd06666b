/*
 * Drives a two-state gate and a continuously sliding wall. StrongGate keeps its state in
 * isShutdown: OnAwake shows it at rest, and OnToggle changes it with a moving clip. StrongWall
 * holds a target and a current progress; Update eases one towards the other and places the wall
 * from the result. The target comes from the connected usable or, without one, from
 * SetTargetProgress.
 */
#include "game/world/StrongGate.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/world/SnareTraps.h"
#include "game/world/TrapParts.h"
#include "game/world/TriggerRelays.h"
#include "game/world/WoodenCrate.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(StrongGate)
BRAZIER_REGISTER_COMPONENT(StrongWall)

void StrongGate::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("groundCollider", groundCollider);
    d.Field("smartAnimator", smartAnimator);
    d.Field("gateCrateKiller", gateCrateKiller);
    d.Field("openGateSound", openGateSound);
    d.Field("closeGateSound", closeGateSound);
    d.Field("webBlockers", webBlockers);
}

void StrongGate::OnAwake() {
    const bool on = !isShutdown;
    trap::Show(gateCrateKiller.get(), on);
    trap::Enable(groundCollider.get(), on);
    // Starts in a resting clip; the moving ones, 0 and 2, belong to OnToggle.
    trap::Animate(smartAnimator.get(), on ? 3 : 1);
}

bool StrongGate::isBlocked() const {
    return std::any_of(webBlockers.begin(), webBlockers.end(), [](const engine::Ref<SpiderWeb>& w) { return bool(w); });
}

void StrongGate::OnToggle(bool toggle) {
    // A toggle that arrives while webs hold the gate is dropped, not remembered. One that asks for
    // the present state ends here too, so clip and sound don't restart.
    if (isBlocked() || toggle == isShutdown) return;
    isShutdown = toggle;
    trap::Show(gateCrateKiller.get(), !toggle);
    trap::Enable(groundCollider.get(), !toggle);
    // As the gate was built: shutting it plays the opening sound, opening it the closing one.
    trap::Play(toggle ? closeGateSound.get() : openGateSound.get());
    trap::Animate(smartAnimator.get(), toggle ? 0 : 2);
}

// ---- StrongWall

void StrongWall::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("wallGround", wallGround);
    d.Field("connectedUsable", connectedUsable);
    d.Field("localOff", localOff);
    d.Field("localOn", localOn);
    d.Field("wallUpSound", wallUpSound);
    d.Field("wallDownSound", wallDownSound);
    d.Op("SetTargetProgress", &StrongWall::SetTargetProgress);
}

void StrongWall::SetTargetProgress(float progress) {
    // With a usable connected, Update overwrites the target in each frame, so a value set here
    // would not last.
    if (!connectedUsable) targetProgress_ = progress;
}

void StrongWall::Update() {
    auto fade = [](SoundObject* s, bool out) {
        if (s) s->isLerpMuteEnabled = out;
    };
    if (Usable* usable = connectedUsable.get()) {
        targetProgress_ = usable->GetProgress();
        if (usable->isFrozen()) {
            fade(wallUpSound.get(), true);
            fade(wallDownSound.get(), true);
            // Leaving before the easing holds a frozen wall where it stands.
            return;
        }
    }
    // Each frame closes a share of the remaining gap: at 0.02 s per frame that is 0.2, so a move
    // from 0 to 1 goes 0.2, 0.36 and so on, slowing towards the end.
    currentProgress_ = engine::Mathf::Clamp01(
        engine::Mathf::Lerp(currentProgress_, targetProgress_, 10 * engine::Time::deltaTime));
    // With target 0.6 and current 0.4 the up sound is heard and the down sound fades. A target of
    // exactly 0 or 1 fades both.
    const bool between = targetProgress_ > 0 && targetProgress_ < 1;
    fade(wallUpSound.get(), !(between && currentProgress_ <= targetProgress_));
    fade(wallDownSound.get(), !(between && currentProgress_ >= targetProgress_));
    if (engine::GameObject* wall = wallGround.get())
        wall->transform()->SetLocalPosition(localOff + (localOn - localOff) * currentProgress_);
}

void StrongWall::OnObjectTrigger(engine::Collider2D* collider) {
    engine::GameObject* node = ColliderNode(collider);
    if (!node || node->name.find("Crate") == std::string::npos) return;
    if (auto* crate = node->GetComponent<WoodenCrate>()) crate->DestroyCrate();
}

}  // namespace game
