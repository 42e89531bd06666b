// A plain boss for tests: every hit on one of its parts counts in full, and it records what reached it.
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossPart.h"

namespace testutil {

class FullDamageBoss : public game::Boss {
    BRAZIER_COMPONENT(FullDamageBoss)
public:
    std::vector<int> hits;
    int introductions = 0;
    void TakeDamage(game::BossPart* source, int damage, engine::Vector3 position, game::OrbElement element) override {
        hits.push_back(damage);
        source->ReturnDamage(damage, position, element);
    }
    void OnBossIntroduction() override { ++introductions; }
    // As a death routine does before it pays.
    void MarkDefeated() { isDefeated_ = true; }
};

// A part of `health` on a fresh FullDamageBoss.
inline game::BossPart* PartOfFullDamageBoss(int health = 100, const char* name = "BossPart") {
    auto* boss = engine::GameObject::Create("TestBoss")->AddComponent<FullDamageBoss>();
    auto* part = engine::GameObject::Create(name, boss->transform())->AddComponent<game::BossPart>();
    part->boss = boss;
    part->maxHealth = health;
    part->SetCurrentHealth(health);
    return part;
}

inline int DamageTaken(const game::BossPart* part) { return part->maxHealth - part->currentHealth(); }

}  // namespace testutil
