// The base of every enemy: the registry of live units. The enemy behaviours build on this.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"
#include "engine/Registry.h"

namespace game {

class Unit : public engine::Component {
public:
    static inline engine::Registry<Unit, 50> units;
    void Awake() override { units.Register(this); }
    // Called once per level by the generator, after the interactables.
    virtual void OnGenerate(GeneratorDifficulty /*difficulty*/) {}
};

// A bat sleeps until the knight comes near.
class Bat : public Unit {
    BRAZIER_COMPONENT(Bat)
public:
    bool isAwaken = false;
    void Describe(engine::Describer& d) override { d.Field("isAwaken", isAwaken); }
};

}  // namespace game
