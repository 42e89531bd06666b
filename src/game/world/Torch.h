// Wall torches, as far as the knight's torch jump needs them: the registry, the lit state and the search for a
// torch near the knight. The flame, its sounds and its orb holder build on this.
#pragma once

#include "engine/Registry.h"
#include "game/world/Interactable.h"

namespace game {

class Torch : public Interactable {
    BRAZIER_COMPONENT(Torch)
public:
    static constexpr int TORCH_ARRAY_SIZE = 40;
    static inline engine::Registry<Torch, TORCH_ARRAY_SIZE> torches;

    // For a torch isShutdown true means out. Putting it out stores the state.
    void OnToggle(bool toggle) override { isShutdown = toggle; }
    // The first torch in slot order closer than `distance` to the point, measured from 0.25 below each torch.
    // A torch that is out still counts.
    static Torch* GetTourchNear(engine::Vector3 point, float distance);

protected:
    void RegisterBases() override;
};

}  // namespace game
