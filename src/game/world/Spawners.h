// Spawners: the item spawner puts one treasure at its point when the level is generated; the enemy spawner
// keeps one unit alive at a time, each new one some seconds after the last died.
#pragma once

#include <vector>

#include "audio/SoundObject.h"
#include "game/world/Interactable.h"

namespace game {

class SmartAnimator;
class Unit;

class ItemSpawner : public Interactable {
    BRAZIER_COMPONENT(ItemSpawner)
public:
    struct ItemSpawnerData {
        ItemID itemID = ItemID::GoldenCup;
        float itemChance = 50;  // percent
        void Describe(engine::Describer& d);
    };
    engine::Ref<engine::GameObject> spawnerPoint;
    std::vector<ItemSpawnerData> items;

    void Describe(engine::Describer& d) override;
    // No difficulty cull: acts once, then shuts down.
    void OnGenerate(GeneratorDifficulty levelDifficulty) override;
    // The entry drawn; none when every kind already lies in the level or no chance can pass.
    const ItemSpawnerData* Choose() const;
};

class EnemySpawner : public Interactable {
    BRAZIER_COMPONENT(EnemySpawner)
public:
    struct SpawnerDataBlank {
        GeneratorDifficulty generatorDifficulty = GeneratorDifficulty::Easy;
        engine::TemplateRef unitForSpawn;
        engine::Ref<engine::GameObject> point;
        void Describe(engine::Describer& d);
    };
    engine::Ref<SmartAnimator> smartAnimator;  // 0 running, 1 off
    engine::TemplateRef spawnEffect;
    std::vector<SpawnerDataBlank> spawnerDataBlanks;
    float respawnTime = 5;
    engine::Ref<SoundObject> spawnSound;

    void Describe(engine::Describer& d) override;
    void OnAwake() override;
    void OnGenerate(GeneratorDifficulty levelDifficulty) override;
    void FixedUpdate() override;
    void OnFreeze() override;

    Unit* spawnedUnit() const { return spawnerUnit.get(); }
    GeneratorDifficulty spawnerDifficulty() const { return spawnerDifficulty_; }

private:
    bool IsUnitAlive() const;
    void SpawnNext();
    GeneratorDifficulty spawnerDifficulty_ = GeneratorDifficulty::Easy;
    float respawnDelay = 0;
    engine::Ref<Unit> spawnerUnit;
    std::size_t next_ = 0;
    bool generated_ = false;
    bool warned_ = false;
};

}  // namespace game
