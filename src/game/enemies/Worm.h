// The worm: a head and a chain of segments that crawls through the rock towards the knight, steering only
// while underground, and leaps at him when it breaks into open air. A hit on any piece hurts the worm, and it
// dies as a whole.
#pragma once

#include <vector>

#include "game/enemies/Unit.h"

namespace game {

class Segment;

class Worm : public Unit {
    BRAZIER_COMPONENT(Worm)
public:
    static constexpr float kRange = 80, kBoxChangeDrop = 30;
    std::vector<engine::Ref<Segment>> segments;  // head side first
    engine::TemplateRef wormMiddleDebris, wormTailDebris;
    float motionSpeed = 3;
    float crawlingRotationSpeed = 1;
    float perSegmentDistance = 0.2f;
    float randomizedRotation = 0.15f;
    engine::Vector2 headDirection() const { return headDirection_; }

    bool inBlockRange() const override;
    void OnAwake() override;
    void OnSpawn(engine::Vector2 spawnPoint) override;
    void OnGenerate(GeneratorDifficulty levelDifficulty) override;
    void OnCharacterMoved(LevelBox* levelBox) override;
    void OnUpdate() override;
    void OnDeath() override;
    virtual void OnSegmentDamage(Segment* damagedSegment, int damage, engine::Vector3 position);
    void FixedUpdate() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

private:
    void UpdateSegments();
    engine::Vector2 headDirection_;
};

}  // namespace game
