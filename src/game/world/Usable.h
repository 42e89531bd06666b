// An interactable the knight operates by standing still beside it (levers, valves, chests, doors, braziers).
#pragma once

#include "game/world/Interactable.h"

namespace game {

class Usable : public Interactable {
public:
    static constexpr int USABLE_ARRAY_SIZE = 50;
    static inline engine::Registry<Usable, USABLE_ARRAY_SIZE> usables;

    // While set the knight's search passes this usable by.
    bool isForceIgnoredByCharacter = false;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;

    virtual float GetProgress() { return 0; }
    virtual void OnAwakeUsable() {}
    // Called by the knight each frame of use with the seconds it has stood at this usable.
    virtual void OnCharacterUse(float /*time*/) {}

    // The first usable in slot order within `distance` of the point, active and not ignored.
    static Usable* FindUsableByDistance(engine::Vector3 point, float distance);

protected:
    void RegisterBases() override;
};

}  // namespace game
