// The base of every projectile: launch, facing along the flight, the contact filter, hurting the knight, and
// dying with an effect on anything solid.
//
// Contacts arrive through TriggerEnter with the object of the touching collider; the trigger hook of the
// physics layer forwards to it.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

class Bullet : public engine::Component {
    BRAZIER_COMPONENT(Bullet)
public:
    OrbElement orbElement = OrbElement::Empty;
    engine::TemplateRef destroyEffect;
    engine::Ref<engine::GameObject> bullet;  // the sprite, drawn pointing up
    engine::Vector3 direction{1, 0, 0};
    bool isFacingByPhysics = true;
    bool isCharacterBullet = false;
    // The flight; the physics body takes it over once attached.
    engine::Vector2 velocity;

    // Launches with the full velocity (unit direction times speed).
    void SetDirection(engine::Vector3 newDirection);
    // The contact filter: colliders on the "OrbElement" and "Destructible" layers are not contacts.
    void TriggerEnter(engine::GameObject* other);
    void OnTriggerEnter2D(engine::Collider2D* collider) override;

    virtual void UpdateBullet();
    virtual void OnTrigger(engine::GameObject* other);
    virtual void SpawnDestroyEffect();

    void Update() override { UpdateBullet(); }
    void Describe(engine::Describer& d) override;

protected:
    // The sprite's world rotation, for effects that leave along the flight.
    float SpriteRotation() const;
    static bool IsKnight(engine::GameObject* other);
};

}  // namespace game
