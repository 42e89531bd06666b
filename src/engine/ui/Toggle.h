// An on/off control: a click flips `isOn`, shows or hides its check mark and reports the new state.
// In a ToggleGroup only one toggle is on at a time.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/ValueEvent.h"

namespace engine {

class ToggleGroup;

class Toggle final : public Selectable, public IPointerClickHandler {
    BRAZIER_COMPONENT(Toggle)
public:
    bool isOn = false;
    Ref<Graphic> graphic;  // the check mark
    Ref<ToggleGroup> group;
    ValueEvent<bool> onValueChanged;

    void Describe(Describer& d) override;
    void Awake() override;
    void OnEnable() override;
    void OnFieldsChanged() override { ShowState(); }

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData&) override;

private:
    void Set(bool on, bool notify);
    void ShowState();
};

class ToggleGroup final : public Component {
    BRAZIER_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;
    void Describe(Describer& d) override { d.Field("allowSwitchOff", allowSwitchOff); }
    // Switches the other toggles of the group off.
    void NotifyOn(Toggle* on);
    std::vector<Toggle*> Toggles() const;
};

}  // namespace engine
