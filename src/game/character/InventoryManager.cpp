#include "game/character/InventoryManager.h"

#include <charconv>

namespace game {

BRAZIER_REGISTER_COMPONENT(InventoryManager)

ItemData* InventoryManager::FindItem(ItemID id) {
    InventoryManager* m = inventoryManager.get();
    if (!m) return nullptr;
    for (auto& i : m->items)
        if (i.itemID == id) return &i;
    return nullptr;
}

void InventoryManager::DestroyAllItems() {
    if (InventoryManager* m = inventoryManager.get())
        for (auto& i : m->items) i.isEquiped = false;
}

void InventoryManager::AddItemsBySaveString(const std::string& saveString) {
    DestroyAllItems();
    std::size_t start = 0;
    while (start <= saveString.size()) {
        std::size_t end = saveString.find(';', start);
        if (end == std::string::npos) end = saveString.size();
        int v = -1;
        auto piece = std::string_view(saveString).substr(start, end - start);
        if (std::from_chars(piece.data(), piece.data() + piece.size(), v).ec == std::errc())
            if (ItemData* d = FindItem(static_cast<ItemID>(v))) d->isEquiped = true;
        start = end + 1;
    }
}

}  // namespace game
