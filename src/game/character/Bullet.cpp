/*
 * Launches a projectile, turns its sprite along the flight and decides what a touch does. Each
 * update goes to the virtual UpdateBullet, while contacts pass a layer filter and then reach the
 * virtual OnTrigger, so subclasses can change steering and targets separately.
 */
#include "game/character/Bullet.h"

#include "core/MathPlus.h"
#include "engine/Layers.h"
#include "engine/Template.h"
#include "game/bosses/BossPart.h"
#include "game/character/Character.h"
#include "game/character/OrbElementHolder.h"
#include "game/enemies/Unit.h"
#include "game/world/StormArea.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Bullet)

void Bullet::Describe(engine::Describer& d) {
    d.Field("orbElement", orbElement);
    d.Field("destroyEffect", destroyEffect);
    d.Field("bullet", bullet);
    d.Field("isFacingByPhysics", isFacingByPhysics);
    d.Field("isCharacterBullet", isCharacterBullet);
}

void Bullet::SetDirection(engine::Vector3 newDirection) {
    direction = newDirection;
    velocity = {newDirection.x, newDirection.y};
    // The qualified call only turns the sprite; a subclass's homing or lifetime does not advance
    // at launch.
    if (isFacingByPhysics) Bullet::UpdateBullet();
}

void Bullet::UpdateBullet() {
    if (!isFacingByPhysics) return;
    engine::GameObject* sprite = bullet.get();
    if (!sprite) return;
    float angle = MathPlus::AngleBetweenVector2(engine::Vector2::zero(), velocity.normalized());
    // The sprite is drawn pointing up, so a flight straight up, at 90 degrees, needs no rotation.
    sprite->transform()->SetLocalRotation(angle - 90);
}

bool Bullet::IsKnight(engine::GameObject* other) {
    Character* knight = Character::active.get();
    return knight && other && other->GetComponentInParent<Character>() == knight;
}

void Bullet::TriggerEnter(engine::GameObject* other) {
    if (!other) return;
    const int orbLayer = engine::Layers::NameToLayer("OrbElement");
    const int destructibleLayer = engine::Layers::NameToLayer("Destructible");
    // An unknown layer name gives a negative index, which must not match.
    if ((orbLayer >= 0 && other->layer == orbLayer) || (destructibleLayer >= 0 && other->layer == destructibleLayer))
        return;
    OnTrigger(other);
}

void Bullet::OnTrigger(engine::GameObject* other) {
    if (other->GetComponent<Unit>() || other->GetComponent<BossPart>() || other->GetComponent<OrbElementHolder>())
        return;
    if (IsKnight(other)) {
        // The knight's own bullets pass through him without effect.
        if (isCharacterBullet) return;
        Character::active->TakeDamage(transform()->position());
    }
    SpawnDestroyEffect();
    // A StormArea gets the effect but does not stop the bullet.
    if (!other->GetComponent<StormArea>()) engine::Destroy(gameObject());
}

void Bullet::SpawnDestroyEffect() {
    if (!destroyEffect.empty()) engine::Spawn(destroyEffect, transform()->position());
}

float Bullet::SpriteRotation() const {
    engine::GameObject* sprite = bullet.get();
    return sprite ? sprite->transform()->rotation() : transform()->rotation();
}

void Bullet::OnTriggerEnter2D(engine::Collider2D* collider) { TriggerEnter(ColliderNode(collider)); }

}  // namespace game
