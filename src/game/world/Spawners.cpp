/*
 * Places items and enemies from weighted lists. ItemSpawner draws one entry through Choose when
 * the level is generated and is then finished. EnemySpawner learns the level's difficulty in
 * OnGenerate, after which FixedUpdate counts down while no unit is alive and SpawnNext picks the
 * next entry. Both selection loops repeat until a draw succeeds, so each depends on a check that
 * some entry can succeed.
 */
#include "game/world/Spawners.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/character/InventoryManager.h"
#include "game/enemies/Unit.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(ItemSpawner)
BRAZIER_REGISTER_COMPONENT(EnemySpawner)

void ItemSpawner::ItemSpawnerData::Describe(engine::Describer& d) {
    d.Field("itemID", itemID);
    d.Field("itemChance", itemChance);
}

void ItemSpawner::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("spawnerPoint", spawnerPoint);
    d.Field("items", items);
}

const ItemSpawner::ItemSpawnerData* ItemSpawner::Choose() const {
    // Pass after pass until an entry is taken, while some entry can still pass its draw.
    for (;;) {
        bool hopeful = false;
        for (const ItemSpawnerData& entry : items) {
            if (InventoryManager::IsItemExisted(entry.itemID)) continue;
            const ItemData* data = InventoryManager::FindItem(entry.itemID);
            if (!data || data->itemPreff.empty()) continue;
            if (!(entry.itemChance >= 0)) continue;  // negative or not a number: no draw can pass
            hopeful = true;
            // A chance of 50 passes on a draw of 50 or less, and a chance of 0 still passes on a
            // 0. Earlier entries are favoured: of two at 50, the first is taken about twice as
            // often, since the second is drawn only when the first fails.
            if (entry.itemChance >= static_cast<float>(engine::Random::Range(0, 100))) return &entry;
        }
        // Without this exit, a list with nothing left to offer would loop forever.
        if (!hopeful) return nullptr;
    }
}

void ItemSpawner::OnGenerate(GeneratorDifficulty) {
    if (isShutdown) return;
    // Set before the draw, so a spawner that finds nothing to place does not try again.
    isShutdown = true;
    const ItemSpawnerData* entry = Choose();
    if (!entry) return;
    engine::GameObject* at = spawnerPoint.get();
    const engine::Vector3 p = at ? at->transform()->position() : transform()->position();
    // The lookup needs no check, as Choose returns only entries whose item was found with a
    // template. The item becomes a sibling of the spawner, not its child.
    engine::Spawn(InventoryManager::FindItem(entry->itemID)->itemPreff, p, 0, transform()->parent());
}

// ---- EnemySpawner

void EnemySpawner::SpawnerDataBlank::Describe(engine::Describer& d) {
    d.Field("generatorDifficulty", generatorDifficulty);
    d.Field("unitForSpawn", unitForSpawn);
    d.Field("point", point);
}

void EnemySpawner::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("smartAnimator", smartAnimator);
    d.Field("spawnEffect", spawnEffect);
    d.Field("spawnerDataBlanks", spawnerDataBlanks);
    d.Field("respawnTime", respawnTime);
    d.Field("spawnSound", spawnSound);
}

void EnemySpawner::OnAwake() {
    respawnDelay = respawnTime;
    // Reports a misspelt name at the start; SpawnNext later passes over such entries without a
    // word.
    for (const SpawnerDataBlank& entry : spawnerDataBlanks)
        if (!entry.unitForSpawn.empty() && !engine::Templates::Exists(entry.unitForSpawn.name))
            engine::Log::Error("[World] Enemy spawner " + gameObject()->Path() + " names a missing template '" +
                               entry.unitForSpawn.name + "'");
}

void EnemySpawner::OnGenerate(GeneratorDifficulty levelDifficulty) {
    spawnerDifficulty_ = levelDifficulty;
    respawnDelay = respawnTime;
    generated_ = true;
    Interactable::OnGenerate(levelDifficulty);
}

bool EnemySpawner::IsUnitAlive() const {
    // A unit that no longer exists counts as dead, like one that reports it.
    Unit* unit = spawnerUnit.get();
    return unit && !unit->isDead();
}

void EnemySpawner::FixedUpdate() {
    SmartAnimator* anim = smartAnimator.get();
    // Returning here also holds the countdown, which goes on from the same value once the spawner
    // runs again.
    if (isShutdown || isFrozen()) {
        trap::Animate(anim, 1);
        return;
    }
    if (anim && anim->ID != 0) anim->SetAnimation(0);
    // Nothing comes before the level is generated: the level's difficulty is not known yet.
    if (!generated_ || IsUnitAlive()) return;
    // Reached only while no unit is alive, so with a respawnTime of 5 the first unit comes 5 s
    // after generation and the next 5 s after a death.
    respawnDelay -= engine::Time::fixedDeltaTime;
    if (respawnDelay > 0) return;
    // Reset before spawning, so an attempt that yields nothing also waits the full time before the
    // next.
    respawnDelay = respawnTime;
    SpawnNext();
}

void EnemySpawner::SpawnNext() {
    // An entry suits its own difficulty and those with a higher enum value, so the order of
    // GeneratorDifficulty matters here.
    auto eligible = [&](const SpawnerDataBlank& e) {
        return static_cast<int>(e.generatorDifficulty) <= static_cast<int>(spawnerDifficulty_) &&
               engine::Templates::Exists(e.unitForSpawn.name);
    };
    bool any = false;
    for (const SpawnerDataBlank& e : spawnerDataBlanks) any = any || eligible(e);
    // Guards the loop below, which would never end without an eligible entry and would divide by
    // zero on an empty list. The warning is given once per spawner, though this is reached again
    // after each delay.
    if (!any) {
        if (!warned_) engine::Log::Warning("[World] Enemy spawner " + gameObject()->Path() + " has nothing to spawn");
        warned_ = true;
        return;
    }
    // Round the list from where the last choice left off; each eligible entry is taken on a draw above 80.
    const SpawnerDataBlank* chosen = nullptr;
    while (!chosen) {
        const SpawnerDataBlank& e = spawnerDataBlanks[next_ % spawnerDataBlanks.size()];
        // Moves on even when the entry is refused, so the next search begins just after the one
        // chosen. A lone eligible entry is simply met again on each round until its draw passes.
        next_ = (next_ + 1) % spawnerDataBlanks.size();
        if (eligible(e) && engine::Random::Range(0, 100) > 80) chosen = &e;
    }
    engine::GameObject* pointNode = chosen->point.get();
    const engine::Vector3 at = pointNode ? pointNode->transform()->position() : transform()->position();
    // The unit appears 0.25 above the point, while the effect plays at the point itself.
    engine::GameObject* copy = engine::Spawn(chosen->unitForSpawn, at + engine::Vector3(0, 0.25f, 0), 0, transform()->parent());
    if (!spawnEffect.empty()) engine::Spawn(spawnEffect, at);
    trap::Play(spawnSound.get());
    Unit* unit = copy ? copy->GetComponent<Unit>() : nullptr;
    // The template needs a Unit: without one nothing counts as alive, and another copy follows
    // after each respawnTime.
    spawnerUnit = unit;
    // Receives the spawner's own position, not that of the chosen point.
    if (unit) unit->OnSpawn(engine::Vector2(transform()->position()));
}

void EnemySpawner::OnFreeze() { FreezeWithIceAt(transform()->position() + engine::Vector3(0, 0.6f, 0)); }

}  // namespace game
