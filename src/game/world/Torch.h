// Wall torches: lit or out, any number of times. A lit torch gives fire to knives thrown through it and is put
// out by a water knife or by the knight's torch jump; a fire knife lights one that is out.
#pragma once

#include "audio/SoundObject.h"
#include "engine/Registry.h"
#include "game/world/Interactable.h"

namespace game {

class SmartAnimator;

class Torch : public Interactable {
    BRAZIER_COMPONENT(Torch)
public:
    static constexpr int TORCH_ARRAY_SIZE = 40;
    static inline engine::Registry<Torch, TORCH_ARRAY_SIZE> torches;

    engine::Ref<SmartAnimator> smartAnimator;  // the flame: 0 burning, 1 out
    engine::Ref<engine::GameObject> lightGlow;
    engine::Ref<engine::GameObject> orbElementHolder, orbElementFireEffector, orbElementWaterEffector;
    engine::TemplateRef fireOffEffect;
    engine::Ref<SoundObject> loopFireSound;

    void Describe(engine::Describer& d) override;
    // For a torch isShutdown true means out: true puts it out, false lights it.
    void OnToggle(bool toggle) override;

    // The first torch in slot order closer than `distance` to the point, measured from 0.25 below each torch.
    // A torch that is out still counts.
    static Torch* GetTourchNear(engine::Vector3 point, float distance = 0.4f);
    // Whether any torch lies closer than 0.25 to the point.
    static bool IsNearTourch(engine::Vector3 point);

protected:
    void RegisterBases() override;

private:
    void ShowLit(bool lit);
};

}  // namespace game
