/*
 * Runs a button's event list; pointer clicks and the described operation both go through Press,
 * which ignores disabled or non-interactable buttons.
 */
#include "engine/ui/Button.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(Button)

void Button::Describe(Describer& d) {
    Selectable::Describe(d);
    d.Field("onClick", onClick);
    d.Op("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
