// A totem that sets fire under the knight's feet while he is near: one fire every `fireTime` seconds, laid
// only when he stands on solid ground of his own (not in the air, not riding a platform).
#pragma once

#include "fx/SmartAnimator.h"
#include "game/world/Trap.h"

namespace game {

class FireTotem : public Trap {
    BRAZIER_COMPONENT(FireTotem)
public:
    float fireTime = 2;
    float distance = 5;
    engine::TemplateRef firePreff;
    engine::Ref<SmartAnimator> smartAnimator;
    engine::Ref<engine::GameObject> flames;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    void OnToggle(bool toggle) override;
    void Update() override;

    float delay() const { return fireDelay; }

private:
    void Burning(bool on);
    float fireDelay = 0;
};

}  // namespace game
