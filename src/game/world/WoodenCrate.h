// Pushable wooden crates: the knight shoves those just ahead of him while he walks; crate killers, walls and
// signals smash them.
#pragma once

#include "engine/Registry.h"
#include "game/world/Interactable.h"

namespace game {

class WoodenCrate : public Interactable {
    BRAZIER_COMPONENT(WoodenCrate)
public:
    static constexpr int WOODEN_CRATE_ARRAY_SIZE = 30;
    static inline engine::Registry<WoodenCrate, WOODEN_CRATE_ARRAY_SIZE> woodenCrates;
    static constexpr float kPushReach = 0.25f;

    engine::TemplateRef debris;
    engine::TemplateRef dustEffect;
    bool canBeDestroyed = true;
    engine::TemplateRef innerObject;

    // Moves every live crate within 0.25 of the point by `force` (a displacement), with dust; whether any moved.
    static bool PushAllCratesAt(engine::Vector3 point, engine::Vector2 force);
    // Dust under the crate, at most once per 0.35 s.
    void DustEffect(bool isTurnedLeft);
    // Breaks the crate: sound, debris, what it held; parked and destroyed.
    void DestroyCrate();
    // On smashes the crate; off does nothing.
    void OnToggle(bool toggle) override {
        if (toggle) DestroyCrate();
    }

    void Describe(engine::Describer& d) override;

protected:
    void RegisterBases() override { woodenCrates.Register(this); }

private:
    float dustDelay = 0;
};

// Destroys any crate whose collider enters its trigger.
class CrateKiller : public engine::Component {
    BRAZIER_COMPONENT(CrateKiller)
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
