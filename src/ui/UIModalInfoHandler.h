// Hold for help: a button held for a moment opens a help box with its title and text (lexicon keys).
#pragma once

#include <string>

#include "engine/Describe.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class UIModalInfoHandler : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    BRAZIER_COMPONENT(UIModalInfoHandler)
public:
    std::string LXTitle, LXContent;
    float showTime = 0.25f;  // real seconds of holding
    float usageTime = 0;
    bool isPressed = false;

    void OnPointerDown(engine::PointerEventData&) override { OnButtonDown(); }
    void OnPointerUp(engine::PointerEventData&) override { OnButtonUp(); }
    void OnButtonDown() {
        isPressed = true;
        usageTime = 0;
    }
    void OnButtonUp() {
        isPressed = false;
        usageTime = 0;
    }
    // A press on a button that is hidden mid-hold is over.
    void OnDisable() override { OnButtonUp(); }
    void Update() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
