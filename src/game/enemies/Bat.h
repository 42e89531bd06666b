// The bat: hangs asleep under the ceiling, not solid, until a hit, a knife landing while the knight is near,
// or a spawner wakes it. Awake, it flits between the knight and random points around itself.
#pragma once

#include "game/enemies/Unit.h"

namespace game {

class Bat : public Unit {
    BRAZIER_COMPONENT(Bat)
public:
    static constexpr float kSight = 33, kMaxSpeed = 3, kWander = 5;
    uint32_t groundLayer = 0;
    uint32_t pathLayer = 0;
    bool isAwaken = false;
    engine::Vector2 flightTarget() const { return followingOffset_; }
    bool isSpawned() const { return isSpawned_; }

    // Hangs the bat under the ceiling above its spawn point, asleep.
    void GroundByCeiling();
    void Wake();

    void OnGenerate(GeneratorDifficulty levelDifficulty) override;
    void OnCharacterMoved(LevelBox* levelBox) override;
    void OnSpawn(engine::Vector2 spawnPoint) override;
    void OnKnifeSound() override;
    void OnUpdate() override;
    void TakeDamage(int damage, engine::Vector3 position, OrbElement orbElement) override;
    void Describe(engine::Describer& d) override;

private:
    engine::Vector2 followingOffset_;
    float timeForSwitching_ = 0;
    bool isSpawned_ = false;
    bool isSelf_ = false;
};

}  // namespace game
