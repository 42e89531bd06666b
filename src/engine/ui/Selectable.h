// Base of the controls the pointer works (buttons, toggles, text inputs): interactable or not, and a colour
// tint of the target graphic for normal, hovered, pressed and disabled, faded over real time.
#pragma once

#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{1, 0.9f, 0.72f, 1};  // warm, so that the button under the mouse or the keyboard focus shows
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
    void Describe(Describer& d) {
        d.Field("normalColor", normalColor);
        d.Field("highlightedColor", highlightedColor);
        d.Field("pressedColor", pressedColor);
        d.Field("disabledColor", disabledColor);
        d.Field("colorMultiplier", colorMultiplier);
        d.Field("fadeDuration", fadeDuration);
    }
};

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
public:
    bool interactable = true;
    bool colorTint = true;  // false: the target graphic keeps its colour
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    void Describe(Describer& d) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void SetInteractable(bool v) { interactable = v; }
    // Interactable itself and under canvas groups that allow it.
    bool IsInteractable() const;
    SelectionState currentState() const;

    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;

protected:
    bool pointerInside_ = false;
    bool pointerDown_ = false;

private:
    void ApplyTint(bool instant);
    Color fadeFrom_ = Color::white(), fadeTo_ = Color::white();
    float fadeTime_ = 0;
    bool tintInitialised_ = false;
};

}  // namespace engine
