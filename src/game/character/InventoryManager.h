// Which treasures the knight carries: one entry per item kind, in the scene's order, written into the save.
#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace game {

struct ItemData {
    ItemID itemID = ItemID::Gold;
    engine::SpriteRef icon;       // for notices and the HUD row
    engine::TemplateRef itemPreff;  // the pickup of this kind; for Gold a Coin
    bool isEquiped = false;       // carried
    int itemPrice = 0;            // the merchant's price

    void Describe(engine::Describer& d);
};

class InventoryManager : public engine::Component {
    BRAZIER_COMPONENT(InventoryManager)
public:
    static inline engine::Ref<InventoryManager> inventory;
    std::vector<ItemData> items;

    void Awake() override { inventory = this; }
    void Describe(engine::Describer& d) override { d.Field("items", items); }

    // Each does nothing, or gives none, false or "", without an inventory. A kind the scene does not list is
    // logged and never counts as carried.
    static ItemData* FindItem(ItemID itemID);
    static void AddItem(ItemID itemID);
    static void RemoveItem(ItemID itemID);
    static bool IsItemEquiped(ItemID itemID);
    // An item of that kind lies in the level (in the item registry) or is carried.
    static bool IsItemExisted(ItemID itemID);
    // Marks every kind not carried (the level start, before the save is read).
    static void DestroyAllItems();
    // Marks every kind not carried, then each listed kind carried. Bad pieces are skipped with a log line.
    static void AddItemsBySaveString(const std::string& saveString);
    // The carried kinds in the order of `items`: "2;8".
    static std::string GetItemsSaveString();
};

}  // namespace game
