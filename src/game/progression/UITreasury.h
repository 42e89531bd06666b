// The treasury: the gold panel shown beside the spells, pause and death screens, with a button to its shop,
// where crystals (kept across runs) turn into run gold one for one, and a daily video gives 50 gold.
#pragma once

#include <functional>
#include <vector>

#include "engine/Describe.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UITreasury : public engine::Component {
    BRAZIER_COMPONENT(UITreasury)
public:
    static inline engine::Ref<UITreasury> treasuryManager;
    // More crystals than anyone can earn come from a damaged save: they read as none.
    static constexpr int kMaxCrystals = 100'000'000;

    engine::Ref<engine::GameObject> coinsInfoPanel, lightObject;
    engine::Ref<engine::Button> shopButton;
    engine::Ref<engine::Text> bagPrice;
    engine::Ref<engine::GameObject> shopInfoPanel, convertationPanel;
    // Where the exchange would be, while there is nothing to exchange: how crystals are earned.
    engine::Ref<engine::GameObject> noCrystalsHint;
    std::vector<engine::Ref<engine::Button>> convertationButtons;  // 10, 100, 1000, all
    std::function<void()> redrawAction;
    int crystalsConvertationValue = 0;

    // Nothing without a treasury in the scene.
    static void ShowCoinsInfo(std::function<void()> redrawAction);
    static void HideCoinsInfo();
    static void ShowShop();
    static bool isShopVisible();
    static void CloseShop();
    // The stored crystals, 0 for a negative, damaged or impossible count.
    static int Crystals();

    // Buttons.
    void OnBuyCoins();
    void OnConvertationButton(int convID);
    void OnHelpButton();
    void OnCloseShop();
    void ShowShopWindow();
    // Callbacks.
    void ValidateConvertation(bool result);
    void Video_Gold();
    void Update_Gold() {}
    void OnPurchaseResult(int itemID, bool result);

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void UpdateConvertationButtons();
    void Redraw();
    // Credits run gold as a non-shop gain and keeps it in the stored run at once.
    static void CreditGold(int amount);
};

}  // namespace game
