// The help button: after a short rewarded video the knight may skip ahead. It stays covered while the level
// forbids skipping and during boss fights.
#pragma once

#include "engine/Describe.h"
#include "engine/ui/Button.h"
#include "publisher/HostCallAndroid.h"

namespace game {

class UIADButton : public engine::Component {
    BRAZIER_COMPONENT(UIADButton)
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> timerButton;
    engine::Ref<engine::GameObject> ADLocked;  // the cover; it also takes the touches meant for the button
    bool isWaitingForAd = false;
    bool isEnabled() const { return true; }

    void Describe(engine::Describer& d) override;
    void Update() override;
    void OnPressed();
    void OnModalResult(bool result);
    void OnAdResult(AdResult result);
    static bool IsLocked();
};

}  // namespace game
