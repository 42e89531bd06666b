#include "game/world/TriggerRelays.h"

#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(ObjectTrigger)
BRAZIER_REGISTER_COMPONENT(CharacterTrigger)
BRAZIER_REGISTER_COMPONENT(CharacterTriggerOnStay)

// Colliders come with the physics layer; until it is merged no contact is ever delivered, so no collider
// reaches these.
engine::GameObject* ColliderNode(engine::Collider2D*) { return nullptr; }
bool IsGroundCollider(engine::Collider2D*) { return false; }

bool IsCharacterNode(const engine::GameObject* node) {
    Character* knight = Character::active.get();
    return node && knight && knight->gameObject() == node;
}

}  // namespace game
