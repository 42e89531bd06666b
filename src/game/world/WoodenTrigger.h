// The lever: held by the knight it rises, released it sinks back; thrown once it fires its event.
#pragma once

#include "audio/SoundObject.h"
#include "engine/EventList.h"
#include "game/world/Usable.h"

namespace game {

class WoodenTrigger : public Usable {
    BRAZIER_COMPONENT(WoodenTrigger)
public:
    engine::Ref<engine::GameObject> triggerHand;
    engine::EventList activationEvent;
    float progress = 0;
    engine::Ref<SoundObject> loopSound, endSound;

    void Describe(engine::Describer& d) override;
    void OnCharacterUse(float time) override;
    void FixedUpdate() override;
    void OnToggle(bool toggle) override { isShutdown = toggle; }
    float GetProgress() override { return progress; }
};

}  // namespace game
