// The on-screen controls: the manager of the control canvas, the buttons that write the knight's control
// array, and the icons that show which buttons are held.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

class UIControlls : public engine::Component {
    BRAZIER_COMPONENT(UIControlls)
public:
    static inline engine::Ref<UIControlls> manager;
    engine::Ref<engine::GameObject> _canvas;
    engine::Ref<engine::GameObject> controllsGroup;

    // None without a manager.
    static engine::GameObject* canvas() { return manager ? manager->_canvas.get() : nullptr; }
    static engine::GameObject* controlls() { return manager ? manager->controllsGroup.get() : nullptr; }

    void Awake() override { manager = this; }
    void Describe(engine::Describer& d) override {
        d.Field("_canvas", _canvas);
        d.Field("controllsGroup", controllsGroup);
    }
};

// One on-screen button: pressed while the pointer holds it.
class UICharacterController : public engine::Component {
    BRAZIER_COMPONENT(UICharacterController)
public:
    CharacterConstrollerButton characterConstrollerButton = CharacterConstrollerButton::Left;

    void OnPointerDown() { Set(true); }
    void OnPointerUp() { Set(false); }
    void OnDisable() override { Set(false); }
    void Describe(engine::Describer& d) override { d.Field("characterConstrollerButton", characterConstrollerButton); }

private:
    void Set(bool pressed);
};

// A button that notes a long press: `ison` once it has been held longer than `interval`.
class RepeatPressEventTrigger : public engine::Component {
    BRAZIER_COMPONENT(RepeatPressEventTrigger)
public:
    float interval = 0.5f;
    std::string strtips;
    bool isPointDown = false;
    float lastInvokeTime = 0;
    bool ison = false;

    void OnPointerDown();
    void OnPointerUp() { ison = isPointDown = false; }
    void OnPointerExit() { ison = isPointDown = false; }
    void Update() override;
    void Describe(engine::Describer& d) override {
        d.Field("interval", interval);
        d.Field("strtips", strtips);
    }
};

}  // namespace game
