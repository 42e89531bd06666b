/*
 * Matches the knife icons to the active knight's maximum and current knife counts on each physics
 * step, touching an icon only when its state differs.
 */
#include "ui/UIKnivesStatus.h"

#include "fx/SmartAnimator.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIKnivesStatus)

void UIKnivesStatus::Describe(engine::Describer& d) { d.Field("knives", knives); }

void UIKnivesStatus::FixedUpdate() {
    Character* knight = Character::active.get();
    if (!knight) return;
    for (std::size_t i = 0; i < knives.size(); ++i) {
        SmartAnimator* knife = knives[i].get();
        if (!knife) continue;
        const int index = static_cast<int>(i);
        // With a maximum of 3 and 1 knife left, icon 0 is ready, 1 and 2 are spent, and later ones
        // are hidden.
        const bool shown = index < knight->maxKnives();
        if (knife->gameObject()->activeSelf() != shown) knife->gameObject()->SetActive(shown);
        if (!shown) continue;
        const int clip = index < knight->curKnives() ? kReady : kSpent;
        if (knife->ID != clip) knife->SetAnimation(clip);
    }
}

}  // namespace game
