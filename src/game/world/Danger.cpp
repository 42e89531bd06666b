/*
 * Turns trigger contacts into damage for three kinds of hazard. Each resolves the collider to a
 * node, checks whether that is the knight and hits him through Character::active; the configurable
 * kind can also kill units. Only the per-step hazard keeps state between contacts, the number of
 * the last step in which it hurt.
 */
#include "game/world/Danger.h"

#include "engine/Time.h"
#include "game/character/Character.h"
#include "game/enemies/Unit.h"
#include "game/progression/AchievementsManager.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Danger)
BRAZIER_REGISTER_COMPONENT(DangerOnStay)
BRAZIER_REGISTER_COMPONENT(SmartDanger)

void Danger::OnTriggerEnter2D(engine::Collider2D* collider) {
    if (IsCharacterNode(ColliderNode(collider))) Character::active->TakeDamage(transform()->position());
}

void DangerOnStay::OnTriggerStay2D(engine::Collider2D* collider) {
    if (!IsCharacterNode(ColliderNode(collider))) return;
    // Once a step, however many of the knight's colliders are inside.
    if (lastStep_ == engine::Time::fixedStepCount) return;
    // Kept per object: two overlapping hazards each hurt once in the same step.
    lastStep_ = engine::Time::fixedStepCount;
    Character::active->TakeDamage(transform()->position());
    // Counted even when the hit was shrugged off: the swim is what counts.
    AchievementsManager::RecordCondition(AchievementID::TimeToSwim, 1);
}

void SmartDanger::Describe(engine::Describer& d) {
    d.Field("isCharacterKiller", isCharacterKiller);
    d.Field("isEnemyKiller", isEnemyKiller);
    d.Field("isFlyingKiller", isFlyingKiller);
    d.Field("isDangerOnStay", isDangerOnStay);
}

void SmartDanger::Check(engine::Collider2D* collider) {
    engine::GameObject* node = ColliderNode(collider);
    if (!node) return;
    if (isCharacterKiller && IsCharacterNode(node)) Character::active->TakeDamage(transform()->position());
    if (!isEnemyKiller) return;
    // isFlyingKiller only widens isEnemyKiller; on its own it does nothing, because of the return
    // above.
    if (Unit* unit = node->GetComponent<Unit>(); unit && (!unit->isFlying || isFlyingKiller))
        unit->TakeDamage(999, transform()->position(), OrbElement::Empty);
}

}  // namespace game
