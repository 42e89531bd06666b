// The carried-items set and the item templates, as far as the level uses them. The items build on this.
#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

struct ItemData {
    ItemID itemID = ItemID::Gold;
    engine::TemplateRef itemPreff;
    int itemPrice = 0;
    bool isEquiped = false;
    void Describe(engine::Describer& d) {
        d.Field("itemID", itemID);
        d.Field("itemPreff", itemPreff);
        d.Field("itemPrice", itemPrice);
    }
};

class InventoryManager : public engine::Component {
    BRAZIER_COMPONENT(InventoryManager)
public:
    static inline engine::Ref<InventoryManager> inventoryManager;
    std::vector<ItemData> items;

    void Awake() override { inventoryManager = this; }
    void Describe(engine::Describer& d) override { d.Field("items", items); }

    static ItemData* FindItem(ItemID id);
    static void DestroyAllItems();
    // Marks every kind not carried, then each kind listed in the ";"-joined string as carried.
    static void AddItemsBySaveString(const std::string& saveString);
};

}  // namespace game
