// An interactable the knight operates by standing still beside it (levers, valves, chests, doors, braziers).
#pragma once

#include <algorithm>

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
    // How far the knight's use of this usable has got, in [0, 1], for the ring drawn under him while he stands
    // here: by default the usable's own progress (levers, valves, charging plates); usables that act after a
    // stand of some seconds tell that share of it. `time` is the knight's use time, as OnCharacterUse gets it.
    virtual float UseProgress(float /*time*/) { return GetProgress(); }
    // `time` as a share of a stand of `seconds`, clamped to [0, 1].
    static float StandShare(float time, float seconds) { return seconds > 0 ? std::clamp(time / seconds, 0.0f, 1.0f) : 1.0f; }
    virtual void OnAwakeUsable() {}
    // Called by the knight each frame of use with the seconds it has stood at this usable.
    virtual void OnCharacterUse(float /*time*/) {}

    // The first usable in slot order within `distance` of the point, active and not ignored.
    static Usable* FindUsableByDistance(engine::Vector3 point, float distance);

protected:
    void RegisterBases() override;
};

}  // namespace game
