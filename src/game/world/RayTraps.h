// The ray traps: a vertical pulse from the floor to the ceiling above it, and a steady horizontal beam between
// two emitters. The lethal part rides on the ray's line node and is shown and hidden with it.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "audio/SoundObject.h"
#include "engine/Routine.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Trap.h"

namespace game {

// A two-point line and its edge colliders, from world points into each one's own frame (a ray from a to b).
void LayRay(engine::LineRenderer* line, std::initializer_list<engine::EdgeCollider2D*> edges, engine::Vector3 a,
            engine::Vector3 b);

// Every switch fires one pulse of 2.4 s (1.5 s of it lethal); a switch during a pulse is ignored.
class DeathRayTrap : public Trap {
    BRAZIER_COMPONENT(DeathRayTrap)
public:
    engine::Ref<engine::LineRenderer> deathRay;
    engine::Ref<engine::EdgeCollider2D> edgeCollider, stormCollider;
    engine::Ref<engine::SpriteRenderer> trapTop, trapDown;
    engine::Ref<engine::GameObject> lightTop, lightDown;
    engine::SpriteRef trapNormal, trapReady, trapAttack;
    uint32_t groundLayer = 0;
    engine::Ref<SoundObject> strikeSound;

    void Describe(engine::Describer& d) override;
    // Lays the ray out from the trap up to the first ground above it; without one the trap removes itself.
    void OnGenerate(GeneratorDifficulty levelDifficulty) override;
    void OnToggle(bool toggle) override;

    bool attacking() const { return attack.IsRunning(); }

private:
    engine::Routine Attack();
    void Emitters(const engine::SpriteRef& look);
    engine::RoutineHandle attack;
};

// A beam between a left and a right emitter: a 0.5 s warning, 0.25 s of growing, then a shimmering beam until
// switched off. OnToggle(false) (re)starts it, OnToggle(true) ends it.
class HorizontalRayTrap : public Trap {
    BRAZIER_COMPONENT(HorizontalRayTrap)
public:
    engine::Ref<engine::LineRenderer> deathRay;
    engine::Ref<engine::EdgeCollider2D> edgeCollider;
    engine::Ref<engine::SpriteRenderer> trapLeft, trapRight;
    engine::Ref<engine::GameObject> lightLeft, lightRight;
    engine::SpriteRef trapNormal, trapReady, trapAttack;
    engine::Ref<SoundObject> raySound;

    void Describe(engine::Describer& d) override;
    void OnGenerate(GeneratorDifficulty levelDifficulty) override;
    void OnToggle(bool toggle) override;

    bool beaming() const { return beam.IsRunning(); }

private:
    engine::Routine Beam();
    void Idle();
    void Emitters(const engine::SpriteRef& look);
    void Lights(bool shown);
    engine::RoutineHandle beam;
};

}  // namespace game
