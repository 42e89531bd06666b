/*
 * Breaks boxes and urns, leaving debris, a sound and perhaps contents where they stood. A box
 * breaks when damaged or pushed, an urn on any trigger contact, after the generator may have given
 * it a new look. Both set broken_ before they spawn anything, so a further hit before the object
 * is gone yields nothing more.
 */
#include "game/world/Breakables.h"

#include "audio/SoundObject.h"
#include "engine/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LevelGenerator.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(InteractableBox)
BRAZIER_REGISTER_COMPONENT(FragileBox)
BRAZIER_REGISTER_COMPONENT(ClayUrn)

void InteractableBox::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("model", model);
    d.Field("boxBody", boxBody);
    d.Field("isToggleOnDrop", isToggleOnDrop);
}

void FragileBox::Describe(engine::Describer& d) {
    InteractableBox::Describe(d);
    d.Field("boxContent", boxContent);
    d.Field("debrisEffect", debrisEffect);
}

void FragileBox::Break() {
    // Two knives in one frame break it once.
    if (broken_) return;
    broken_ = true;
    // Place and parent are read before the box is moved away; read later, the place would lie near
    // y -999 and the contents would appear there.
    const engine::Vector3 at = transform()->position() + engine::Vector3(0, 0.5f, 0);
    engine::Transform* room = transform()->parent();
    transform()->SetPosition({0, -999, 0});
    if (!debrisEffect.empty()) engine::Spawn(debrisEffect, at);
    if (!boxContent.empty()) engine::Spawn(boxContent, at, 0, room);
    SoundObject::SingletonPlay("Box", at);
    engine::Destroy(gameObject());
}

void ClayUrn::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("urnRenderer", urnRenderer);
    d.Field("debris", debris);
    d.Field("chance", chance);
    d.Field("coin", coin);
}

void ClayUrn::OnGenerate(GeneratorDifficulty) {
    const LevelGenerator::ClayUrnVariant* variant = LevelGenerator::GetRandomUrn();
    // Without variants the urn keeps the look it was authored with.
    if (!variant) return;
    // Sprite and debris are taken separately: a variant lacking one of them leaves the urn's own
    // in use.
    if (auto* r = urnRenderer.get(); r && !variant->urnSprite.empty()) r->SetSprite(variant->urnSprite.name());
    if (!variant->urnDebris.empty()) debris = variant->urnDebris;
}

void ClayUrn::OnTriggerEnter2D(engine::Collider2D*) {
    // An urn already due for destruction by other means leaves neither debris nor a coin.
    if (broken_ || IsDestroyRequested()) return;
    broken_ = true;
    const engine::Vector3 at = transform()->position();
    if (!debris.empty()) engine::Spawn(debris, at);
    const int a = engine::Random::Range(0, 100);
    // Equality counts: with a chance of 50, a roll of 50 drops the coin and 51 does not. A chance
    // of 100 covers any roll.
    if (chance >= static_cast<float>(a) && !coin.empty())
        engine::Spawn(coin, at + engine::Vector3(0, 0.7f, 0), 0, transform()->parent());
    SoundObject::SingletonPlay("UrnDestroyed", at);
    engine::Destroy(gameObject());
}

}  // namespace game
