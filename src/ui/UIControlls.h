// The on-screen controls: the manager of the control canvas, the buttons that write the knight's control
// array, the icons that show which buttons are held, and the long press that shows a button's tip.
//
// The buttons take presses from the UI's pointer events, so a touch screen or the mouse plays the knight. On a
// desktop they stay out of sight (and out of the pointer's way) until a finger or the mouse presses on the game
// itself, or the "TouchControls" setting or --touch-controls asks for them; a game key hides them again
// unless the setting holds them. Hidden that way the group stays active: it still counts as shown for the
// keyboard, which only the screens that really hide it (death, level end) take away.
#pragma once

#include "core/Enums.h"
#include <utility>
#include <vector>

#include "engine/Describe.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace game {

class UIControlls : public engine::Component {
    BRAZIER_COMPONENT(UIControlls)
public:
    static inline engine::Ref<UIControlls> manager;
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::GameObject> controllsGroup;
    // Fades the whole pad in and out of sight; optional.
    engine::Ref<engine::CanvasGroup> pad;

    // The settings key that keeps the controls on screen.
    static constexpr const char* kSettingKey = "TouchControls";
    // A touch was seen since start: the controls show in every later level too, until a key is used.
    static inline bool touchUsed = false;
    // A setting: the size of the on-screen buttons, 1 as authored (from kMinScale to kMaxScale).
    static inline float controlsScale = 1;
    static constexpr float kMinScale = 0.75f, kMaxScale = 1.5f;
    static constexpr const char* kScaleSettingKey = "TouchControlsSize";

    // None without a manager.
    static engine::GameObject* canvas() { return manager ? manager->_canvas.get() : nullptr; }
    static engine::GameObject* controlls() { return manager ? manager->controllsGroup.get() : nullptr; }
    // Whether the pad is in sight now (with its group active).
    static bool isShown();

    void Awake() override { manager = this; }
    void Start() override { Apply(); }
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    static bool Wanted();
    void Apply();
    void ApplyScale();
    float appliedScale_ = 1;
    std::vector<std::pair<engine::Ref<engine::UIRect>, engine::Vector2>> authored_;
};

// One on-screen button: pressed while the pointer holds it.
class UICharacterController : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    BRAZIER_COMPONENT(UICharacterController)
public:
    CharacterConstrollerButton characterConstrollerButton = CharacterConstrollerButton::Left;

    void OnPointerDown(engine::PointerEventData&) override { Set(true); }
    void OnPointerUp(engine::PointerEventData&) override { Set(false); }
    void OnDisable() override { Set(false); }
    void Describe(engine::Describer& d) override { d.Field("characterConstrollerButton", characterConstrollerButton); }

private:
    void Set(bool pressed);
};

// A button's look: `pressedColor` while its entry of the knight's controls is held, else `normalColor`.
class UICharacterControllerIcon : public engine::Component {
    BRAZIER_COMPONENT(UICharacterControllerIcon)
public:
    CharacterConstrollerButton characterConstrollerButton = CharacterConstrollerButton::Left;
    engine::Ref<engine::Image> buttonImage;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color pressedColor{0.7f, 0.7f, 0.7f, 1};

    void Update() override;
    void Describe(engine::Describer& d) override;
};

// A button that notes a long press: `ison` once it has been held longer than `interval` real seconds. While it
// is, `tip` shows the button's tip (`strtips`, a lexicon key) in its text, so a touch player can ask what a
// button does by holding it.
class RepeatPressEventTrigger : public engine::Component,
                                public engine::IPointerDownHandler,
                                public engine::IPointerUpHandler,
                                public engine::IPointerExitHandler {
    BRAZIER_COMPONENT(RepeatPressEventTrigger)
public:
    float interval = 0.5f;
    std::string strtips;
    engine::Ref<engine::GameObject> tip;
    bool isPointDown = false;
    float lastInvokeTime = 0;
    bool ison = false;

    void OnPointerDown(engine::PointerEventData&) override { Press(); }
    void OnPointerUp(engine::PointerEventData&) override { Release(); }
    void OnPointerExit(engine::PointerEventData&) override { Release(); }
    void OnDisable() override { Release(); }
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    void Press();
    void Release();
    void ShowTip(bool shown);
};

}  // namespace game
