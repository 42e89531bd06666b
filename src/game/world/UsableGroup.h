// UsableGroup: any one of several usables counts. UsableToTrigger: a latch on a usable's progress.
#pragma once

#include <vector>

#include "engine/EventList.h"
#include "game/world/Usable.h"

namespace game {

class UsableGroup : public Usable {
    BRAZIER_COMPONENT(UsableGroup)
public:
    std::vector<engine::Ref<Usable>> group;

    void Describe(engine::Describer& d) override;
    bool isFrozen() const override;
    void SetIsFrozen(bool) override {}
    float GetProgress() override;
};

class UsableToTrigger : public Interactable {
    BRAZIER_COMPONENT(UsableToTrigger)
public:
    engine::Ref<Usable> targetUsable;
    engine::EventList onUsableMaxProgress, onUsableMinProgress;

    void Describe(engine::Describer& d) override;
    void Update() override;
};

}  // namespace game
