// The hazard behaviours on the parts of traps, enemies and liquids. Each hurts through the knight's one damage
// entry point with its own position, so knock-back leads away from the blade, flame or spike that hit.
#pragma once

#include "engine/Describe.h"

namespace game {

// A trigger that costs the knight a heart when he runs into it. Enemies carry one on their bodies for touch
// damage, traps on their blades and spikes.
class Danger : public engine::Component {
    BRAZIER_COMPONENT(Danger)
public:
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
};

// Hurts in every physics step the knight stays inside (acid, deep water), which also counts the swim.
class DangerOnStay : public engine::Component {
    BRAZIER_COMPONENT(DangerOnStay)
public:
    void OnTriggerStay2D(engine::Collider2D* collider) override;

private:
    int64_t lastStep_ = -1;
};

// The configurable hazard: whom it hurts (the knight, walking enemies, flying ones too) and whether staying
// inside hurts again each step. Enemies take 999, which ends any unit that can be hurt at all.
class SmartDanger : public engine::Component {
    BRAZIER_COMPONENT(SmartDanger)
public:
    bool isCharacterKiller = true;
    bool isEnemyKiller = true;
    bool isFlyingKiller = false;
    bool isDangerOnStay = false;

    void Describe(engine::Describer& d) override;
    void OnTriggerEnter2D(engine::Collider2D* collider) override { Check(collider); }
    void OnTriggerStay2D(engine::Collider2D* collider) override {
        if (isDangerOnStay) Check(collider);
    }
    void Check(engine::Collider2D* collider);
};

}  // namespace game
