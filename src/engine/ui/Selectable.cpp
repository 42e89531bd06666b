/*
 * Keeps a control's interaction state and colours its target graphic to match. Pointer events only
 * set flags; currentState works the state out from them, and Update polls it through ApplyTint, so
 * changes of interactable, canvas groups or focus need no notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Selectable::Describe(Describer& d) {
    d.Field("interactable", interactable);
    d.Field("colorTint", colorTint);
    d.Field("targetGraphic", targetGraphic);
    d.Field("colors", colors);
    d.Op("SetInteractable", &Selectable::SetInteractable);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(true); }

void Selectable::OnDisable() {
    // The flags are cleared so that a control enabled again does not come back hovered or pressed.
    pointerInside_ = pointerDown_ = false;
    if (Graphic* g = targetGraphic.get(); g && colorTint) g->tint = Color::white();
}

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

SelectionState Selectable::currentState() const {
    // The order is the priority: disabled beats pressed, and pressed beats highlighted. Pressed
    // needs both flags, so dragging off the control ends that look and dragging back restores it.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (pointerInside_ || UISystem::Get().navigationFocus() == gameObject()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::ApplyTint(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g || !colorTint) return;
    Color target;
    switch (currentState()) {
        case SelectionState::Normal: target = colors.normalColor; break;
        case SelectionState::Highlighted: target = colors.highlightedColor; break;
        case SelectionState::Pressed: target = colors.pressedColor; break;
        case SelectionState::Disabled: target = colors.disabledColor; break;
    }
    target = target * colors.colorMultiplier;
    if (instant || colors.fadeDuration <= 0 || !tintInitialised_) {
        g->tint = fadeFrom_ = fadeTo_ = target;
        // Marks the fade as finished, so Update leaves the tint alone.
        fadeTime_ = colors.fadeDuration;
        tintInitialised_ = true;
        return;
    }
    // Compared with the fade's goal, not the tint shown, or a running fade would restart at every
    // update. Starting from the tint shown avoids a jump when the state changes midway.
    if (!(target == fadeTo_)) {
        fadeFrom_ = g->tint;
        fadeTo_ = target;
        fadeTime_ = 0;
    }
}

void Selectable::Update() {
    ApplyTint(false);
    Graphic* g = targetGraphic.get();
    if (!g || !colorTint || fadeTime_ >= colors.fadeDuration) return;
    // Real time: menus fade their buttons while the game is paused too.
    fadeTime_ += Time::unscaledDeltaTime;
    g->tint = Color::Lerp(fadeFrom_, fadeTo_, colors.fadeDuration > 0 ? fadeTime_ / colors.fadeDuration : 1);
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }

}  // namespace engine
