// The small stepping platform the knight summons (it lasts 5 s) or an earth knife leaves (12 s): it stands,
// then breaks apart in 0.2 s with its debris.
#pragma once

#include "game/world/Interactable.h"

namespace game {

class SmartAnimator;

class SmallPlatform : public Interactable {
    BRAZIER_COMPONENT(SmallPlatform)
public:
    engine::Ref<SmartAnimator> smartAnimator;  // 0 standing, 2 breaking
    float platformTimer = 1;                   // seconds left
    engine::TemplateRef destroyDebris;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    void Update() override;
    // Any value breaks it, once (the knight's double jump from it, or its time running out).
    void OnToggle(bool toggle) override;
    bool isBreaking() const { return isReadyToDestroy; }

private:
    bool isReadyToDestroy = false;
};

// A platform without behaviour of its own: it is registered and culled by difficulty like any interactable.
class SolidPlatform : public Interactable {
    BRAZIER_COMPONENT(SolidPlatform)
};

// A crumbling ledge: the first touch arms it, two seconds of unfrozen time later it breaks. With a
// `respawnTime` it comes back that long after breaking, so a route across it is never lost for good.
class TempPlatform : public Interactable {
    BRAZIER_COMPONENT(TempPlatform)
public:
    engine::TemplateRef destroyDebris, firstStandDebris;
    engine::Ref<SmartAnimator> smartAnimator;  // 0 whole, 1 crumbling
    engine::TemplateRef freezingPlatformPreff;
    engine::Ref<engine::GameObject> platformBody;  // what stands and is seen; hidden while broken
    float respawnTime = 0;                         // 0: gone for good

    void Describe(engine::Describer& d) override;
    void Update() override;
    void OnCharacterTrigger() override;
    void OnToggle(bool toggle) override;
    void OnFreeze() override;

    bool isArmed() const { return isDestroying; }
    bool isBroken() const { return isReadyDestroy; }

private:
    void Break();
    void Restore();
    bool isDestroying = false, isReadyDestroy = false;
    float timeToDestroy = 2;
};

}  // namespace game
