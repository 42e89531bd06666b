/*
 * Rebuilds the treasure row from the inventory, handing the fields out from the front to the
 * equipped items. Redraw is static and finds the row through itemsRow, which Awake sets, so before
 * that it does nothing.
 */
#include "ui/UIItemsRow.h"

#include "engine/ui/Image.h"
#include "game/character/InventoryManager.h"
#include "ui/UIModalInfoHandler.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIItemsRow)

void UIItemsRow::ItemField::Describe(engine::Describer& d) {
    d.Field("itemGroup", itemGroup);
    d.Field("helpBox", helpBox);
    d.Field("itemIcon", itemIcon);
}

void UIItemsRow::Describe(engine::Describer& d) {
    d.Field("itemsRowPanel", itemsRowPanel);
    d.Field("itemsList", itemsList);
}

void UIItemsRow::Redraw() {
    UIItemsRow* row = itemsRow.get();
    if (!row) return;
    // Hidden first, because the loop below shows just the fields it fills; otherwise an item no
    // longer carried would leave its old icon behind.
    for (ItemField& field : row->itemsList)
        if (engine::GameObject* group = field.itemGroup.get()) group->SetActive(false);
    std::size_t filled = 0;
    for (const auto& entry : engine::EnumTraits<ItemID>::entries) {
        if (filled >= row->itemsList.size()) break;
        ItemData* data = InventoryManager::FindItem(entry.value);
        if (!data || !InventoryManager::IsItemEquiped(entry.value)) continue;
        // The index moves on only for an equipped item, so skipped items leave no gaps; equipped
        // items beyond the last field are left out.
        ItemField& field = row->itemsList[filled++];
        const std::string key = std::string("Items.") + entry.name;
        if (UIModalInfoHandler* help = field.helpBox.get()) {
            help->LXTitle = key + ".Title";
            help->LXContent = key + ".Desc";
        }
        if (engine::Image* icon = field.itemIcon.get()) icon->SetSprite(data->icon.name());
        if (engine::GameObject* group = field.itemGroup.get()) group->SetActive(true);
    }
    if (engine::GameObject* panel = row->itemsRowPanel.get()) panel->SetActive(filled > 0);
}

}  // namespace game
