/*
 * Refreshes the shop's placements from the profile's purchase flags and keeps the crystal count on
 * screen in step with the stored balance. A purchase result and an outside refresh request both
 * end in ShowShop, which has each placement swap its two buttons. Nothing here writes a purchase
 * or a crystal: the profile is read again and shown.
 */
#include "game/progression/UIShopManager.h"

#include "engine/ui/Text.h"
#include "game/flow/Profiler.h"
#include "game/progression/UITreasury.h"
#include "ui/UIMainMenu.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIShopPlacement)
BRAZIER_REGISTER_COMPONENT(UIShopManager)
BRAZIER_REGISTER_COMPONENT(UIPlayerData)

void UIShopPlacement::Describe(engine::Describer& d) {
    d.Field("shopManager", shopManager);
    d.Field("itemID", itemID);
    d.Field("itemPrice", itemPrice);
    d.Field("buyButton", buyButton);
    d.Field("purchasedButton", purchasedButton);
    d.Field("price", price);
    d.Op("OnBuyButton", &UIShopPlacement::OnBuyButton);
}

void UIShopPlacement::WritePrice() {
    if (engine::Text* t = itemPrice.get()) t->SetText(std::to_string(price));
}

void UIShopPlacement::UpdateData() {
    const bool bought = Profiler::IsItemPurchased(itemID);
    if (engine::GameObject* g = purchasedButton.get()) g->SetActive(bought);
    if (engine::GameObject* g = buyButton.get()) g->SetActive(!bought);
}

void UIShopManager::Describe(engine::Describer& d) {
    d.Field("placements", placements);
    d.Op("ShowShop", &UIShopManager::ShowShop);
    d.Op("OnClose", &UIShopManager::OnClose);
}

void UIShopManager::OnDestroy() {
    // Only the registered shop clears the reference; if another has put itself there in Awake
    // meanwhile, it stays registered.
    if (shopManager.get() == this) shopManager = nullptr;
}

void UIShopManager::ShowShop() {
    for (auto& p : placements)
        if (UIShopPlacement* placement = p.get()) placement->UpdateData();
}

// Item and outcome are ignored: whatever the answer, crystals and placements are read again from
// the profile.
void UIShopManager::OnPurchaseResult(ShopItemID, bool) {
    if (UIMainMenu* menu = UIMainMenu::mainMenu.get())
        if (UIPlayerData* data = menu->playerData.get()) data->UpdateData();
    ShowShop();
}

void UIShopManager::OnUpdateVisuals() {
    if (UIShopManager* m = shopManager.get()) m->ShowShop();
}

void UIShopManager::OnClose() { UIMainMenu::Show(0); }

void UIPlayerData::Describe(engine::Describer& d) {
    d.Field("goldCount", goldCount);
    d.Field("playerData", playerData);
}

void UIPlayerData::UpdateData() {
    shown_ = UITreasury::Crystals();
    if (engine::Text* t = goldCount.get()) t->SetText(std::to_string(shown_));
}

void UIPlayerData::Update() {
    // shown_ starts at -1, so the polling rests until the first UpdateData. After that a change
    // from 50 to 60 rewrites the text once.
    if (shown_ >= 0 && UITreasury::Crystals() != shown_) UpdateData();
}

}  // namespace game
