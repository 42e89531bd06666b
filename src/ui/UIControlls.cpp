/*
 * Shows, scales and hides the touch pad, and links its buttons to the knight. Each frame
 * UIControlls turns touches and game keys into touchUsed, then Apply sets the pad's canvas group
 * from Wanted. Presses take another path: the buttons write the active knight's characterControlls
 * and the icons read the same array back, so they show the stored state and not the pointer's.
 */
#include "ui/UIControlls.h"

#include <algorithm>

#include "data/Lexicon.h"
#include "engine/Bindings.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/character/Character.h"
#include "game/flow/Profiler.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIControlls)
BRAZIER_REGISTER_COMPONENT(UICharacterController)
BRAZIER_REGISTER_COMPONENT(UICharacterControllerIcon)
BRAZIER_REGISTER_COMPONENT(RepeatPressEventTrigger)

// ---- UIControlls

void UIControlls::Describe(engine::Describer& d) {
    d.Field("_canvas", _canvas);
    d.Field("controllsGroup", controllsGroup);
    d.Field("pad", pad);
}

bool UIControlls::Wanted() {
    // A game key clears only touchUsed, so the launch option or the setting still keeps the pad in
    // sight.
    return touchUsed || engine::LaunchOptions::Get().touchControls || Profiler::GetSettingValueAsBool(kSettingKey, false);
}

bool UIControlls::isShown() {
    UIControlls* m = manager.get();
    engine::GameObject* group = m ? m->controllsGroup.get() : nullptr;
    if (!group || !group->activeInHierarchy()) return false;
    engine::CanvasGroup* pad = m->pad.get();
    // Apply hides the pad through its alpha and leaves the group active, so both have to be
    // checked.
    return !pad || pad->alpha > 0;
}

void UIControlls::Update() {
    // A finger, or the mouse as finger 0, put down on the game itself or on the pad, not on another screen.
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.phase != engine::TouchPhase::Began) continue;
        engine::GameObject* hit = engine::UISystem::Get().Raycast(t.position);
        engine::GameObject* own = _canvas.get();
        // A press that hits no UI object counts as one on the game. Keys are read after this loop,
        // so a key pressed in the same frame wins.
        if (!hit || (own && hit->transform()->IsChildOf(own->transform()))) touchUsed = true;
    }
    // The keys that play the knight send the pad away again.
    for (int a = 0; a < engine::Bindings::kActions; ++a)
        if (engine::Bindings::Get().Pressed(static_cast<engine::Action>(a))) touchUsed = false;
    Apply();
}

void UIControlls::ApplyScale() {
    engine::CanvasGroup* g = pad.get();
    const float scale = std::clamp(controlsScale, kMinScale, kMaxScale);
    // An empty authored_ lets the first call through even at scale 1, because the positions have
    // not been recorded yet.
    if (!g || (scale == appliedScale_ && !authored_.empty())) return;
    // Positions are recorded once, before any scaling, and only for direct children with a UIRect.
    if (authored_.empty())
        for (engine::Transform* child : g->transform()->children())
            if (auto* rect = child->gameObject()->GetComponent<engine::UIRect>()) authored_.emplace_back(rect, rect->anchoredPosition);
    // Each button grows about its own corner, and its distance from that corner grows alike, so the pad
    // keeps its shape.
    for (auto& [rect, at] : authored_)
        if (engine::UIRect* r = rect.get()) {
            // Scaling starts from the authored position, so repeated changes do not add up: a
            // button at (100, 80) goes to (150, 120) at 1.5 and back to (100, 80) at 1.
            r->anchoredPosition = at * scale;
            r->transform()->SetLocalScale({scale, scale, 1});
        }
    appliedScale_ = scale;
}

void UIControlls::Apply() {
    ApplyScale();
    engine::CanvasGroup* g = pad.get();
    if (!g) return;
    const bool shown = Wanted();
    g->alpha = shown ? 1.0f : 0.0f;
    // Zero alpha alone would leave an invisible pad catching presses meant for what lies below.
    g->blocksRaycasts = shown;
    g->interactable = shown;
}

// ---- the buttons

void UICharacterController::Set(bool pressed) {
    // Without a knight the press is dropped. OnDisable also comes here with false, so a button
    // hidden while held does not leave its entry set.
    if (Character* knight = Character::active.get())
        knight->characterControlls[static_cast<std::size_t>(characterConstrollerButton)] = pressed;
}

void UICharacterControllerIcon::Describe(engine::Describer& d) {
    d.Field("characterConstrollerButton", characterConstrollerButton);
    d.Field("buttonImage", buttonImage);
    d.Field("normalColor", normalColor);
    d.Field("pressedColor", pressedColor);
}

void UICharacterControllerIcon::Update() {
    engine::Image* image = buttonImage.get();
    if (!image) return;
    const Character* knight = Character::active.get();
    // With no active knight the button shows normalColor.
    const bool held = knight && knight->characterControlls[static_cast<std::size_t>(characterConstrollerButton)];
    image->color = held ? pressedColor : normalColor;
}

// ---- the long press

void RepeatPressEventTrigger::Describe(engine::Describer& d) {
    d.Field("interval", interval);
    d.Field("strtips", strtips);
    d.Field("tip", tip);
}

void RepeatPressEventTrigger::Press() {
    ison = false;
    isPointDown = true;
    // The hold is measured from this moment.
    lastInvokeTime = engine::Time::unscaledTime;
}

void RepeatPressEventTrigger::Release() {
    // Pointer up, pointer exit and disabling all end here, so sliding off the button cancels the
    // hold and hides the tip.
    ison = isPointDown = false;
    ShowTip(false);
}

void RepeatPressEventTrigger::Update() {
    if (!isPointDown || ison) return;
    // Real time: a held button asks its question while the game waits too.
    if (engine::Time::unscaledTime - lastInvokeTime > interval) {
        // This stops further triggers until the next press. With an interval of 0.5, a press at
        // 10.0 shows the tip on the first frame after 10.5, once.
        ison = true;
        lastInvokeTime = engine::Time::unscaledTime;
        ShowTip(true);
    }
}

void RepeatPressEventTrigger::ShowTip(bool shown) {
    engine::GameObject* plate = tip.get();
    if (!plate || strtips.empty()) return;
    // The text is set before the plate is switched on, so it does not appear with old wording.
    if (shown)
        if (auto* text = plate->GetComponentInChildren<engine::Text>(true)) text->SetText(Lexicon::GetDef(strtips));
    plate->SetActive(shown);
}

}  // namespace game
