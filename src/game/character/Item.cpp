/*
 * Handles pickups from placement to collection. Awake centres the item on its cell and registers
 * it, a touch is filtered down to the active knight, and the virtual OnTrigger then decides what
 * he receives. TakeAway ends both the item and the coin path.
 */
#include "game/character/Item.h"

#include <cmath>

#include "audio/SoundObject.h"
#include "engine/Template.h"
#include "game/character/Character.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Item)
BRAZIER_REGISTER_COMPONENT(Coin)

void Item::Describe(engine::Describer& d) {
    d.Field("item", item);
    d.Field("statusEffect", statusEffect);
    d.Field("debris", debris);
}

void Item::Awake() {
    engine::Vector3 p = transform()->position();
    // Snaps to the cell centre: x 3.7 becomes 3.5 and x -1.2 becomes -1.5, because floor rounds
    // downwards for negatives too.
    transform()->SetPosition({std::floor(p.x) + 0.5f, std::floor(p.y) + 0.5f, 0});
    items.Register(this);
    OnAwake();
}

void Item::CharacterTouch(engine::GameObject* other) {
    if (taken_ || !other || IsDestroyRequested()) return;
    Character* knight = other->GetComponentInParent<Character>();
    if (!knight || knight != Character::active.get()) return;
    OnTrigger();
}

void Item::OnTrigger() {
    Character* knight = Character::active.get();
    if (!knight) return;
    if (item == ItemID::HeartPotion) {
        // Above 5 hearts the potion is left untaken, so the knight can come back for it later.
        if (knight->hearts() > 5) return;
        SoundObject::SingletonPlay("HeartPotionUse", transform()->position());
    }
    // Latched before the knight is changed, so further contacts cannot give the item twice.
    taken_ = true;
    knight->AddItem(item, this, true);
    knight->AddStatusEffect(statusEffect, true);
    TakeAway();
}

void Item::TakeAway() {
    taken_ = true;
    if (!debris.empty()) engine::Spawn(debris, transform()->position());
    engine::Destroy(gameObject());
}

void Coin::Describe(engine::Describer& d) {
    Item::Describe(d);
    d.Field("count", count);
}

void Coin::Start() { SoundObject::SingletonPlay("CoinSpawn", transform()->position()); }

void Coin::OnTrigger() {
    Character* knight = Character::active.get();
    if (!knight) return;
    taken_ = true;
    // A coin goes straight to the gold count, with no AddItem call and no status effect.
    knight->ChangeGold(count, false);
    TakeAway();
}

void Item::OnTriggerEnter2D(engine::Collider2D* collider) { CharacterTouch(ColliderNode(collider)); }

}  // namespace game
