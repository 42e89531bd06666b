/*
 * Keeps a carried flag for each item kind the scene lists, and turns those flags into a save
 * string and back. The static calls reach the list through the reference set in Awake, so that has
 * to run before they have any effect. Changes look entries up with a warning for an unlisted kind,
 * while queries look them up silently.
 */
#include "game/character/InventoryManager.h"

#include "engine/Log.h"
#include "game/character/Item.h"
#include "game/character/SaveString.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(InventoryManager)

void ItemData::Describe(engine::Describer& d) {
    d.Field("itemID", itemID);
    d.Field("icon", icon);
    d.Field("itemPreff", itemPreff);
    d.Field("isEquiped", isEquiped);
    d.Field("itemPrice", itemPrice);
}

namespace {
ItemData* FindListed(ItemID itemID) {
    ItemData* data = InventoryManager::FindItem(itemID);
    // Without an inventory the lookup fails quietly; the warning is kept for a scene whose list
    // lacks the kind.
    if (!data && InventoryManager::inventory)
        engine::Log::Warning("[Inventory] The scene lists no item " + engine::EnumName(itemID));
    return data;
}
}  // namespace

ItemData* InventoryManager::FindItem(ItemID itemID) {
    InventoryManager* m = inventory.get();
    if (!m) return nullptr;
    // The first entry wins if a kind is listed twice. The returned pointer refers into the vector,
    // so it must not be kept across a change to the list's size.
    for (ItemData& data : m->items)
        if (data.itemID == itemID) return &data;
    return nullptr;
}

void InventoryManager::AddItem(ItemID itemID) {
    if (ItemData* data = FindListed(itemID)) data->isEquiped = true;
}

void InventoryManager::RemoveItem(ItemID itemID) {
    if (ItemData* data = FindListed(itemID)) data->isEquiped = false;
}

bool InventoryManager::IsItemEquiped(ItemID itemID) {
    ItemData* data = FindItem(itemID);
    return data && data->isEquiped;
}

bool InventoryManager::IsItemExisted(ItemID itemID) {
    if (!inventory) return false;
    bool lying = false;
    Item::items.ForEach([&](Item* item) {
        // A pickup whose destruction is already requested no longer counts as lying in the level.
        if (item->item == itemID && !item->IsDestroyRequested()) lying = true;
        return !lying;
    });
    return lying || IsItemEquiped(itemID);
}

void InventoryManager::DestroyAllItems() {
    if (InventoryManager* m = inventory.get())
        for (ItemData& data : m->items) data.isEquiped = false;
}

void InventoryManager::AddItemsBySaveString(const std::string& saveString) {
    if (!inventory) return;
    // Clearing first makes the string replace the carried set; otherwise kinds missing from it
    // would stay carried.
    DestroyAllItems();
    for (int value : SaveString::Parse(saveString, 0, static_cast<int>(ItemID::GoldenKey), "item"))
        AddItem(static_cast<ItemID>(value));
}

std::string InventoryManager::GetItemsSaveString() {
    InventoryManager* m = inventory.get();
    if (!m) return "";
    std::vector<int> carried;
    for (const ItemData& data : m->items)
        if (data.isEquiped) carried.push_back(static_cast<int>(data.itemID));
    return SaveString::Join(carried);
}

}  // namespace game
