/*
 * Counts down in physics steps and, at each expiry, spawns the template at the target's position
 * and rotation, then gives the copy the target's current picture and flips.
 */
#include "audio/DopplerEffect.h"

#include "engine/Time.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(DopplerEffect)

void DopplerEffect::Describe(engine::Describer& d) {
    d.Field("useEffect", useEffect);
    d.Field("preff", preff);
    d.Field("target", target);
    d.Field("timeIterator", timeIterator);
    d.Field("delayIterator", delayIterator);
}

void DopplerEffect::FixedUpdate() {
    if (!useEffect) return;
    delayIterator -= engine::Time::fixedDeltaTime;
    if (delayIterator >= 0) return;
    // With an interval of 0.05 and steps of 0.02 the counter runs 0.03, 0.01, -0.01, so a copy
    // comes every third step.
    delayIterator = timeIterator;
    engine::SpriteRenderer* sprite = target.get();
    if (!sprite || preff.empty()) return;
    engine::GameObject* copy = engine::Spawn(preff, sprite->transform()->position(), sprite->transform()->rotation());
    if (!copy) return;
    if (auto* image = copy->GetComponentInChildren<engine::SpriteRenderer>()) {
        image->sprite = sprite->sprite;
        image->flipX = sprite->flipX;
        image->flipY = sprite->flipY;
    }
}

}  // namespace game
