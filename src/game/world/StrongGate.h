// Heavy gates and walls driven by signals and levers. A gate that is on stands shut and solid, with a crate
// killer in its way; unburnt spider webs hold it as it is. A wall section slides between two local places,
// following a lever's or valve's progress, and smashes crates it meets.
#pragma once

#include <vector>

#include "audio/SoundObject.h"
#include "game/world/Usable.h"

namespace game {

class SmartAnimator;
class SpiderWeb;

class StrongGate : public Interactable {
    BRAZIER_COMPONENT(StrongGate)
public:
    engine::Ref<engine::Collider2D> groundCollider;
    engine::Ref<SmartAnimator> smartAnimator;  // 0 opening, 1 open, 2 closing, 3 shut
    engine::Ref<engine::GameObject> gateCrateKiller;
    engine::Ref<SoundObject> openGateSound, closeGateSound;
    std::vector<engine::Ref<SpiderWeb>> webBlockers;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    // true opens the gate (shut down), false shuts it.
    void OnToggle(bool toggle) override;
    bool isBlocked() const;
};

class StrongWall : public Interactable {
    BRAZIER_COMPONENT(StrongWall)
public:
    engine::Ref<engine::GameObject> wallGround;
    engine::Ref<Usable> connectedUsable;
    engine::Vector3 localOff{0, 0, 0};
    engine::Vector3 localOn{0, 2, 0};
    engine::Ref<SoundObject> wallUpSound, wallDownSound;

    void Describe(engine::Describer& d) override;
    void Update() override;
    void OnObjectTrigger(engine::Collider2D* collider) override;
    // For walls without a usable (an event-list target).
    void SetTargetProgress(float progress);

    float currentProgress() const { return currentProgress_; }
    float targetProgress() const { return targetProgress_; }

private:
    float currentProgress_ = 0, targetProgress_ = 0;
};

}  // namespace game
