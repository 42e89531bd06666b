// Pickups lying in the level: an item kind (with an optional status effect), and coins of gold.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"
#include "engine/Registry.h"

namespace game {

class Item : public engine::Component {
    BRAZIER_COMPONENT(Item)
public:
    static constexpr int ITEMS_ARRAY_SIZE = 5;
    static inline engine::Registry<Item, ITEMS_ARRAY_SIZE> items;

    ItemID item = ItemID::Gold;
    StatusEffect statusEffect = StatusEffect::Empty;
    engine::TemplateRef debris;

    void Awake() override;
    void Describe(engine::Describer& d) override;

    virtual void OnAwake() {}
    // The knight's collider touched the pickup. `other` is the touching object; anything but the knight is
    // ignored, and a pickup gives once however many contacts arrive.
    void CharacterTouch(engine::GameObject* other);
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
    bool isTaken() const { return taken_; }

protected:
    virtual void OnTrigger();
    void TakeAway();
    bool taken_ = false;
};

// Gold lying in the level. It does not count as an item for the run metrics.
class Coin : public Item {
    BRAZIER_COMPONENT(Coin)
public:
    int count = 10;

    void Start() override;
    void Describe(engine::Describer& d) override;

protected:
    void OnTrigger() override;
};

}  // namespace game
