/*
 * Mirrors the active knight's stun state into a panel with two arrows and a draining line. Update
 * reads the knight each frame and stores nothing, so the gauge follows a changed direction or a
 * renewed stun by itself.
 */
#include "ui/UICharacterStunned.h"

#include <cmath>

#include "engine/ui/Image.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UICharacterStunned)

void UICharacterStunned::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("leftArrow", leftArrow);
    d.Field("rightArrow", rightArrow);
    d.Field("fillerLine", fillerLine);
    d.Field("leftArrowEmpty", leftArrowEmpty);
    d.Field("leftArrowFilled", leftArrowFilled);
    d.Field("rightArrowEmpty", rightArrowEmpty);
    d.Field("rightArrowFilled", rightArrowFilled);
}

float UICharacterStunned::FillOf(float stunTime, float maxStunTime) {
    // The negated test also rejects a NaN maximum. A stun of 0.5 out of 2 gives 0.25, and one
    // longer than its maximum stays at 1.
    if (!(maxStunTime > 0) || !std::isfinite(stunTime)) return 0;
    return engine::Mathf::Clamp01(stunTime / maxStunTime);
}

void UICharacterStunned::Update() {
    Character* knight = Character::active.get();
    engine::GameObject* panel = mainPanel.get();
    // Without a knight nobody is stunned.
    const bool stunned = knight && knight->stunTime > 0;
    if (panel && panel->activeSelf() != stunned) panel->SetActive(stunned);
    if (!stunned) return;
    const bool right = knight->stunDirection;
    // Comparing first means SetSprite is called only when the arrow really changes, not on each
    // stunned frame.
    auto set = [](engine::Image* image, const engine::SpriteRef& sprite) {
        if (image && !(image->sprite == sprite)) image->SetSprite(sprite.name());
    };
    set(leftArrow.get(), right ? leftArrowEmpty : leftArrowFilled);
    set(rightArrow.get(), right ? rightArrowFilled : rightArrowEmpty);
    if (engine::Image* line = fillerLine.get()) line->SetFillAmount(FillOf(knight->stunTime, knight->maxStunTime));
}

}  // namespace game
