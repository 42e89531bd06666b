#include "game/character/OrbElementEffector.h"

#include "game/character/Bullet.h"
#include "game/character/CharacterKnife.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(OrbElementEffector)

void OrbElementEffector::Describe(engine::Describer& d) {
    d.Field("orbElement", orbElement);
    d.Field("destroyBullet", destroyBullet);
    d.Field("triggerEvent", triggerEvent);
}

void OrbElementEffector::TriggerEnter(engine::GameObject* other) {
    Bullet* bullet = other ? other->GetComponent<Bullet>() : nullptr;
    if (!bullet || bullet->orbElement != orbElement) return;
    auto* knife = dynamic_cast<CharacterKnife*>(bullet);
    if (destroyBullet && !bullet->IsDestroyRequested()) {
        // The knife's latch, so that a wall or an enemy in the same frame does not count as well.
        if (knife) knife->RemoveCollider();
        bullet->SpawnDestroyEffect();
        engine::Destroy(bullet->gameObject());
    }
    triggerEvent.Invoke();
}

void OrbElementEffector::OnTriggerEnter2D(engine::Collider2D* collider) { TriggerEnter(ColliderNode(collider)); }

}  // namespace game
