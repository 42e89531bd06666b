/*
 * Keeps a torch's flame, glow, effectors and sound in step with isShutdown, and answers position
 * queries over the registered torches. RegisterBases adds the torch to the shared registry and
 * shows its starting state; OnToggle handles later changes, with the put-out effect or the
 * achievement on top. Both use ShowLit to swap the parts.
 */
#include "game/world/Torch.h"

#include "fx/SmartAnimator.h"
#include "game/progression/AchievementsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Torch)

void Torch::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("smartAnimator", smartAnimator);
    d.Field("lightGlow", lightGlow);
    d.Field("orbElementHolder", orbElementHolder);
    d.Field("orbElementFireEffector", orbElementFireEffector);
    d.Field("orbElementWaterEffector", orbElementWaterEffector);
    d.Field("fireOffEffect", fireOffEffect);
    d.Field("loopFireSound", loopFireSound);
}

void Torch::RegisterBases() {
    torches.Register(this);
    ShowLit(!isShutdown);
    if (auto* s = loopFireSound.get()) {
        s->isLerpMuteEnabled = isShutdown;
        if (!isShutdown) s->Play();
    }
}

void Torch::ShowLit(bool lit) {
    if (auto* a = smartAnimator.get()) a->SetAnimation(lit ? 0 : 1);
    if (auto* g = lightGlow.get()) g->SetActive(lit);
    if (auto* g = orbElementHolder.get()) g->SetActive(lit);
    // The effectors alternate: the fire one is active while the torch is out, the water one while
    // it burns.
    if (auto* g = orbElementFireEffector.get()) g->SetActive(!lit);
    if (auto* g = orbElementWaterEffector.get()) g->SetActive(lit);
}

void Torch::OnToggle(bool toggle) {
    isShutdown = toggle;
    if (toggle) {
        if (auto* s = loopFireSound.get()) s->isLerpMuteEnabled = true;
        if (!fireOffEffect.empty()) engine::Spawn(fireOffEffect, transform()->position() + engine::Vector3(0, 0.25f, 0));
    } else {
        if (auto* s = loopFireSound.get()) {
            s->isLerpMuteEnabled = false;
            // A torch that began out has not started its loop yet, so lifting the mute alone would
            // leave it silent.
            s->Play();
        }
        AchievementsManager::SolidCondition(AchievementID::LetThereBeLight, 1);
    }
    ShowLit(!toggle);
}

Torch* Torch::GetTourchNear(engine::Vector3 point, float distance) {
    Torch* found = nullptr;
    torches.ForEach([&](Torch* t) {
        if (!t->gameObject()->activeInHierarchy()) return true;
        engine::Vector3 foot = t->transform()->position() - engine::Vector3(0, 0.25f, 0);
        // A torch at height 1 is measured from 0.75, so a point straight below at 0.4 is 0.35 away
        // and within the default 0.4.
        if (engine::Vector2::Distance(foot, point) < distance) {
            found = t;
            // Returning false ends the walk, so a nearer torch in a later slot is not considered.
            return false;
        }
        return true;
    });
    return found;
}

bool Torch::IsNearTourch(engine::Vector3 point) {
    bool near = false;
    torches.ForEach([&](Torch* t) {
        // Measured from the torch's own position, and inactive torches count here, unlike in
        // GetTourchNear.
        if (engine::Vector2::Distance(t->transform()->position(), point) < 0.25f) near = true;
        return !near;
    });
    return near;
}

}  // namespace game
