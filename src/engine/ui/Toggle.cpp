/*
 * Keeps an on/off state, mirrors it in the opacity of a graphic and enforces exclusivity within a
 * group. Clicks and the public setters go through Set, which may refuse a change, then updates the
 * state and picture, has the group switch the others off and fires the event last. A group stores
 * no member list; it finds its toggles by searching the world.
 */
#include "engine/ui/Toggle.h"

#include "engine/World.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(Toggle)
BRAZIER_REGISTER_COMPONENT(ToggleGroup)

void Toggle::Describe(Describer& d) {
    Selectable::Describe(d);
    d.Field("isOn", isOn);
    d.Field("graphic", graphic);
    d.Field("group", group);
    d.Field("onValueChanged", onValueChanged);
    d.Op("SetIsOn", &Toggle::SetIsOn);
    d.Op("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

void Toggle::Awake() {
    Selectable::Awake();
    ShowState();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // A toggle that is already on claims the group when enabled, switching off whichever member
    // was on before.
    if (isOn)
        if (ToggleGroup* g = group.get()) g->NotifyOn(this);
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.get()) g->fadeAlpha = isOn ? 1.0f : 0.0f;
}

// Setting the current value again does nothing and fires no event.
void Toggle::Set(bool on, bool notify) {
    if (ToggleGroup* g = group.get(); g && isOn && !on && !g->allowSwitchOff && isActiveAndEnabled()) {
        // The last toggle on in a group stays on, unless the group allows none.
        bool another = false;
        for (Toggle* t : g->Toggles())
            if (t != this && t->isOn) another = true;
        if (!another) return;
    }
    if (isOn == on) return;
    isOn = on;
    ShowState();
    // The others report false before this toggle reports true. The notify flag silences only this
    // toggle's own event.
    if (on)
        if (ToggleGroup* g = group.get()) g->NotifyOn(this);
    if (notify) onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : World::Get().FindObjectsOfType<Toggle>(false))
        if (t->group.get() == this) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyOn(Toggle* on) {
    for (Toggle* t : Toggles())
        if (t != on && t->isOn) {
            t->isOn = false;
            if (Graphic* g = t->graphic.get()) g->fadeAlpha = 0;
            t->onValueChanged.Invoke(false);
        }
}

}  // namespace engine
