// A button: a click on it, while it is interactable, runs its event list (each call with its authored argument).
#pragma once

#include "engine/EventList.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable, public IPointerClickHandler {
    BRAZIER_COMPONENT(Button)
public:
    EventList onClick;

    void Describe(Describer& d) override;
    void OnPointerClick(PointerEventData&) override;
    // Clicks from code or an event list, with the same checks as a pointer's click.
    void Press();
};

}  // namespace engine
