// The menu's shop window: the crystal offers (a rewarded video each, within the day's quota) and the shop's
// placements, each showing its price or that it is bought. The placements sell through no channel on the
// desktop: only the purchase flags of the profile say what is bought. Also the menu's crystal display.
#pragma once

#include <vector>

#include "core/Enums.h"
#include "engine/Describe.h"

namespace engine {
class Text;
}

namespace game {

class UIShopManager;

class UIShopPlacement : public engine::Component {
    BRAZIER_COMPONENT(UIShopPlacement)
public:
    engine::Ref<UIShopManager> shopManager;
    ShopItemID itemID = ShopItemID::AdBlock;
    engine::Ref<engine::Text> itemPrice;
    engine::Ref<engine::GameObject> buyButton, purchasedButton;
    int price = 0;

    void UpdateData();
    void OnBuyButton() {}
    void Describe(engine::Describer& d) override;
    void Start() override { WritePrice(); }
    void OnEnable() override { WritePrice(); }

private:
    void WritePrice();
};

class UIShopManager : public engine::Component {
    BRAZIER_COMPONENT(UIShopManager)
public:
    static inline engine::Ref<UIShopManager> shopManager;
    std::vector<engine::Ref<UIShopPlacement>> placements;

    void ShowShop();
    void OnBuyPlacement(ShopItemID) {}
    void OnPurchaseResult(ShopItemID itemID, bool result);
    static void OnUpdateVisuals();
    void OnClose();

    void Describe(engine::Describer& d) override;
    void Awake() override { shopManager = this; }
    void OnDestroy() override;
};

// The crystals, shown in the menu's windows.
class UIPlayerData : public engine::Component {
    BRAZIER_COMPONENT(UIPlayerData)
public:
    engine::Ref<engine::Text> goldCount;  // shows the crystals
    engine::Ref<engine::Text> playerData;

    void UpdateData();
    // A crystal video watched in the shop shows at once, not only at the next window switch.
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    int shown_ = -1;
};

}  // namespace game
