/*
 * Passes an orb's element to knives that enter it. A king orb replaces the knife with a blade;
 * other orbs follow the element rules and then refresh the knife's glow.
 */
#include "game/character/OrbElementHolder.h"

#include "audio/SoundObject.h"
#include "engine/Template.h"
#include "game/character/CharacterKnife.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(OrbElementHolder)

void OrbElementHolder::Describe(engine::Describer& d) {
    d.Field("orbElement", orbElement);
    d.Field("isSpawnStormArea", isSpawnStormArea);
}

void OrbElementHolder::TriggerEnter(engine::GameObject* other) {
    CharacterKnife* knife = other ? other->GetComponent<CharacterKnife>() : nullptr;
    // A knife that already struck (or is being replaced) takes no more elements.
    if (!knife || knife->isDestroyed() || knife->orbElement == orbElement) return;
    // Handled ahead of the element rules, so a knife that already carries another element is
    // converted as well.
    if (orbElement == OrbElement::King) {
        // The old knife must stop counting contacts before the blade appears at the same spot, as
        // its destruction is only requested below.
        knife->RemoveCollider();
        engine::Vector3 at = knife->transform()->position();
        if (engine::GameObject* blade = knife->excalibur.empty() ? nullptr : engine::Spawn(knife->excalibur, at))
            if (auto* b = blade->GetComponent<Bullet>()) b->SetDirection(knife->direction);
        SoundObject::SingletonPlay("ExcaliburAwake", at);
        engine::Destroy(knife->gameObject());
        return;
    }
    // Water puts a fire knife out, leaving it empty and not wet; a second pass through water would
    // then give it water. Knives with other elements keep them.
    if (knife->orbElement == OrbElement::Fire) {
        if (orbElement != OrbElement::Water) return;
        knife->orbElement = OrbElement::Empty;
    } else if (knife->orbElement != OrbElement::Empty) {
        return;
    } else {
        knife->orbElement = orbElement;
        if (orbElement == OrbElement::Storm && isSpawnStormArea) knife->SpawnStormArea();
    }
    knife->UpdateGlow(gameObject());
}

void OrbElementHolder::OnTriggerEnter2D(engine::Collider2D* collider) { TriggerEnter(ColliderNode(collider)); }

}  // namespace game
