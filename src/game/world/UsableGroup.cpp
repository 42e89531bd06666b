/*
 * Lets several usables stand in for one and turns a usable's progress into two events. The group
 * keeps no state of its own: each query walks its members afresh, skips null ones and gives false
 * or 0 when none are left. The latch polls its target on every update through GetProgress, so the
 * target may itself be a group.
 */
#include "game/world/UsableGroup.h"

#include <algorithm>

namespace game {

BRAZIER_REGISTER_COMPONENT(UsableGroup)
BRAZIER_REGISTER_COMPONENT(UsableToTrigger)

void UsableGroup::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("group", group);
}

bool UsableGroup::isFrozen() const {
    for (auto& u : group)
        if (u && u->isFrozen()) return true;
    return false;
}

float UsableGroup::GetProgress() {
    float best = 0;
    for (auto& u : group)
        if (u) best = std::max(best, u->GetProgress());
    return best;
}

void UsableToTrigger::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("targetUsable", targetUsable);
    d.Field("onUsableMaxProgress", onUsableMaxProgress);
    d.Field("onUsableMinProgress", onUsableMinProgress);
}

void UsableToTrigger::Update() {
    Usable* u = targetUsable.get();
    if (!u) return;
    // isShutdown remembers which end was reached last, so each event needs the other end in
    // between: 0, 0.6, 0 fires the minimum event at most once.
    float p = u->GetProgress();
    // Exact thresholds on purpose: a latch between a fully released and a fully thrown usable.
    if (!isShutdown && p == 0.0f) {
        isShutdown = true;
        onUsableMinProgress.Invoke();
    } else if (isShutdown && p == 1.0f) {
        isShutdown = false;
        onUsableMaxProgress.Invoke();
    }
}

}  // namespace game
