#include "game/world/Danger.h"

#include "game/character/Character.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Danger)

void Danger::OnTriggerEnter2D(engine::Collider2D* collider) {
    if (IsCharacterNode(ColliderNode(collider))) Character::active->TakeDamage(transform()->position());
}

}  // namespace game
