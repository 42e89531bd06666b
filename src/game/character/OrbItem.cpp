/*
 * Gives the active knight an orb he does not have yet, then spawns debris and removes the pickup.
 */
#include "game/character/OrbItem.h"

#include "engine/Log.h"
#include "engine/Template.h"
#include "game/character/Character.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(OrbItem)

void OrbItem::Describe(engine::Describer& d) {
    d.Field("orbElement", orbElement);
    d.Field("debris", debris);
}

void OrbItem::CharacterTouch(engine::GameObject* other) {
    if (taken_ || !other) return;
    Character* knight = other->GetComponentInParent<Character>();
    // An orb he already has stays in the level, since the latch is not set on this path.
    if (!knight || knight != Character::active.get() || knight->HasOrb(orbElement)) return;
    if (orbElement == OrbElement::Empty) {
        engine::Log::Warning("[Character] The orb pickup " + gameObject()->name + " carries no element");
        return;
    }
    // Set before the orb is handed over, so repeated contacts cannot add it again.
    taken_ = true;
    knight->AddOrb(orbElement, true);
    if (!debris.empty()) engine::Spawn(debris, transform()->position());
    engine::Destroy(gameObject());
}

void OrbItem::OnTriggerEnter2D(engine::Collider2D* collider) { CharacterTouch(ColliderNode(collider)); }

}  // namespace game
