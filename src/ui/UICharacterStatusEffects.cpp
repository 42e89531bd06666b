/*
 * Polls the active knight's status effects and switches the matching icons on or off.
 */
#include "ui/UICharacterStatusEffects.h"

#include <cmath>

#include "engine/Time.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UICharacterStatusEffects)

void UICharacterStatusEffects::Describe(engine::Describer& d) { d.Field("statusEffects", statusEffects); }

void UICharacterStatusEffects::Update() {
    // Time 3.25 gives 32, which is even, so it refreshes; 3.37 gives 33 and skips. Every frame
    // inside an even tenth refreshes.
    if (static_cast<long long>(std::floor(engine::Time::time * 10)) % 2 == 0) Refresh();
}

void UICharacterStatusEffects::Refresh() {
    Character* knight = Character::active.get();
    if (!knight) return;
    for (std::size_t i = 0; i < statusEffects.size(); ++i) {
        engine::GameObject* icon = statusEffects[i].get();
        if (!icon) continue;
        // The shift by one leaves effect value 0 without an icon.
        bool has = knight->HasStatusEffect(static_cast<StatusEffect>(i + 1));
        if (icon->activeSelf() != has) icon->SetActive(has);
    }
}

}  // namespace game
