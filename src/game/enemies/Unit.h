// The base of every enemy: the registry of live units. The enemy behaviours build on this.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"
#include "engine/Registry.h"

namespace game {

class LevelBox;

class Unit : public engine::Component {
public:
    static inline engine::Registry<Unit, 50> units;
    void Awake() override { units.Register(this); }
    // The knight arrived in a room: every live unit hears of it.
    static void CharacterMovedEvent(LevelBox* levelBox) {
        units.ForEach([levelBox](Unit* u) { u->OnCharacterMoved(levelBox); });
    }
    virtual void OnCharacterMoved(LevelBox*) {}

    // Damage and the knife's side effects. Until the enemy base lands these only keep what they were told.
    bool isFrozen = false;
    virtual void TakeDamage(int damage, engine::Vector3 /*position*/, OrbElement /*element*/) { damageTaken += damage; }
    virtual void OnFreeze() { isFrozen = true; }
    // A knife landed somewhere: sleeping bats may hear it.
    virtual void OnKnifeSound() {}
    int damageTaken = 0;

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

// A ghost: only storm knives touch it.
class Ghost : public Unit {
    BRAZIER_COMPONENT(Ghost)
};

}  // namespace game
