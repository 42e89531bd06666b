#include "game/world/TriggerRelays.h"

#include "engine/physics/Collider2D.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(ObjectTrigger)
BRAZIER_REGISTER_COMPONENT(CharacterTrigger)
BRAZIER_REGISTER_COMPONENT(CharacterTriggerOnStay)

// The object the collider sits on (not its body's): a crate's or the knight's own node.
engine::GameObject* ColliderNode(engine::Collider2D* collider) { return collider ? collider->gameObject() : nullptr; }

bool IsGroundCollider(engine::Collider2D* collider) {
    engine::GameObject* node = ColliderNode(collider);
    return node && node->CompareTag("Ground");
}

bool IsCharacterNode(const engine::GameObject* node) {
    Character* knight = Character::active.get();
    return node && knight && knight->gameObject() == node;
}

}  // namespace game
