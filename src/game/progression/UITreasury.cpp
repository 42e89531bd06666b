/*
 * Runs the gold panel and its shop, and turns the stored crystals into gold for both the live
 * knight and the stored run. A conversion passes from the button through a confirmation to
 * ValidateConvertation and CreditGold, then runs the redraw action given to ShowCoinsInfo by the
 * screen that uses the panel. Between question and answer the chosen amount waits in
 * crystalsConvertationValue. The video gift takes the same crediting path without touching
 * crystals.
 */
#include "game/progression/UITreasury.h"

#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"
#include "game/flow/Profiler.h"
#include "publisher/HeaiUI.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UITreasury)

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
// The amount each conversion button takes, and the least it needs to show; 0: all crystals.
constexpr int kConvertAmount[] = {10, 100, 1000, 0};
// The last entry is 10, not 0: the button for all crystals stays hidden below ten, although its
// amount would be whatever is left.
constexpr int kConvertShownFrom[] = {10, 100, 1000, 10};
}  // namespace

void UITreasury::Describe(engine::Describer& d) {
    d.Field("coinsInfoPanel", coinsInfoPanel);
    d.Field("lightObject", lightObject);
    d.Field("shopButton", shopButton);
    d.Field("bagPrice", bagPrice);
    d.Field("shopInfoPanel", shopInfoPanel);
    d.Field("convertationPanel", convertationPanel);
    d.Field("noCrystalsHint", noCrystalsHint);
    d.Field("convertationButtons", convertationButtons);
    d.Op("OnBuyCoins", &UITreasury::OnBuyCoins);
    d.Op("OnConvertationButton", &UITreasury::OnConvertationButton);
    d.Op("OnHelpButton", &UITreasury::OnHelpButton);
    d.Op("OnCloseShop", &UITreasury::OnCloseShop);
    d.Op("ShowShopWindow", &UITreasury::ShowShopWindow);
}

void UITreasury::Awake() {
    treasuryManager = this;
    SetActive(coinsInfoPanel, false);
    SetActive(shopInfoPanel, false);
}

void UITreasury::OnDestroy() {
    if (treasuryManager.get() == this) treasuryManager = nullptr;
}

int UITreasury::Crystals() {
    const int c = Profiler::GetCharacterInt("Crystals", 0);
    // Only the reading becomes 0, the stored number stays as it is. With 0 crystals
    // OnConvertationButton refuses each ID, so a damaged count is not overwritten by a conversion.
    if (c < 0 || c > kMaxCrystals) {
        engine::Log::Warning("[Treasury] stored crystals " + std::to_string(c) + " are out of range; read as 0");
        return 0;
    }
    return c;
}

void UITreasury::ShowCoinsInfo(std::function<void()> action) {
    UITreasury* t = treasuryManager.get();
    if (!t) return;
    // Replaces the action of an earlier screen. HideCoinsInfo does not clear it, so a callable
    // passed here must tolerate being run after its screen has closed.
    t->redrawAction = std::move(action);
    SetActive(t->coinsInfoPanel, true);
    SetActive(t->lightObject, true);
    if (engine::Button* b = t->shopButton.get()) b->SetInteractable(true);
}

void UITreasury::HideCoinsInfo() {
    UITreasury* t = treasuryManager.get();
    if (!t) return;
    SetActive(t->coinsInfoPanel, false);
    SetActive(t->shopInfoPanel, false);
}

void UITreasury::ShowShop() {
    if (UITreasury* t = treasuryManager.get()) t->ShowShopWindow();
}

bool UITreasury::isShopVisible() {
    UITreasury* t = treasuryManager.get();
    // The whole hierarchy has to be active: a shop left switched on under a hidden parent counts
    // as closed.
    engine::GameObject* shop = t ? t->shopInfoPanel.get() : nullptr;
    return shop && shop->activeInHierarchy();
}

void UITreasury::CloseShop() {
    if (UITreasury* t = treasuryManager.get()) t->OnCloseShop();
}

void UITreasury::ShowShopWindow() {
    SoundObject::SingletonPlay("PanelOn");
    // Light and shop button mark the panel without its shop. OnCloseShop restores both, so a
    // change to one of these two methods needs its counterpart in the other.
    SetActive(lightObject, false);
    if (engine::Button* b = shopButton.get()) b->SetInteractable(false);
    // The shop belongs to the gold panel: opened on its own (too little gold) it brings the panel along.
    SetActive(coinsInfoPanel, true);
    SetActive(shopInfoPanel, true);
    UpdateConvertationButtons();
}

void UITreasury::UpdateConvertationButtons() {
    const int crystals = Crystals();
    // Stops at the shorter of the two lists, so a scene with fewer or more buttons never reads
    // past either. With 150 crystals the buttons for 10, 100 and all show, and the one for 1000
    // hides.
    for (std::size_t i = 0; i < convertationButtons.size() && i < std::size(kConvertShownFrom); ++i)
        if (engine::Button* b = convertationButtons[i].get()) b->gameObject()->SetActive(crystals >= kConvertShownFrom[i]);
    // Ten is the smallest threshold in the table, so exactly one of the exchange and the hint is
    // switched on; it must follow if the table changes.
    SetActive(convertationPanel, crystals >= 10);
    SetActive(noCrystalsHint, crystals < 10);
}

void UITreasury::OnCloseShop() {
    SoundObject::SingletonPlay("PanelOff");
    SetActive(shopInfoPanel, false);
    SetActive(lightObject, true);
    if (engine::Button* b = shopButton.get()) b->SetInteractable(true);
}

void UITreasury::OnConvertationButton(int convID) {
    if (convID < 1 || convID > 4) return;
    const int crystals = Crystals();
    // IDs count from 1 and the table from 0. With 250 crystals, ID 2 reads entry 1 and asks for
    // 100, leaving 150; ID 4 reads 0 and takes all 250.
    const int amount = kConvertAmount[convID - 1] ? kConvertAmount[convID - 1] : crystals;
    // A button shown for more crystals than there are (or none) asks nothing.
    if (amount <= 0 || amount > crystals) return;
    crystalsConvertationValue = amount;
    std::string text = Lexicon::GetDef("UI.Modal.ConvertationDesc", amount, convID == 4 ? 0 : crystals - amount);
    if (Character* knight = Character::active.get(); knight && knight->HasStatusEffect(StatusEffect::GiftOfMidas))
        text += "\n" + Lexicon::GetDef("UI.Modal.ConvertationMidas");
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Modal.ConvertationTitle"), text,
                                    [this](bool yes) { ValidateConvertation(yes); }, this);
}

void UITreasury::ValidateConvertation(bool result) {
    if (!result) return;
    const int amount = crystalsConvertationValue;
    const int crystals = Crystals();
    // The balance is checked again: a second answer, or crystals spent meanwhile, converts nothing.
    if (amount <= 0 || crystals < amount) return;
    // Zeroing the pending amount is what makes a second yes fail the check above. A no leaves it
    // in place, and the next accepted button press overwrites it.
    crystalsConvertationValue = 0;
    // The crystals are taken before CreditGold because that ends with the save, which then follows
    // both changes.
    Profiler::SetCharacterInt("Crystals", crystals - amount);
    CreditGold(amount);
    UpdateConvertationButtons();
    Redraw();
}

void UITreasury::CreditGold(int amount) {
    Character* knight = Character::active.get();
    int credited = amount;
    if (knight) {
        // The gain is measured, since ChangeGold need not add exactly what was asked. If a request
        // for 50 raises the purse from 200 to 260, the stored run gains 60 too. Without a knight
        // the plain amount is stored.
        const int before = knight->gold();
        knight->ChangeGold(amount, false);
        credited = knight->gold() - before;
    }
    // The stored run gains the same gold now: leaving the level before its end must not lose what was paid for.
    const long long stored = std::max(0, Profiler::GetCharacterInt("Gold", 0));
    // The sum is made in 64 bits and capped: 2147483600 stored plus 100 would overflow an int, and
    // becomes 2147483647. A negative stored value has already been counted as 0.
    Profiler::SetCharacterInt("Gold", static_cast<int>(std::min<long long>(stored + credited, INT32_MAX)));
    Profiler::Save();
}

void UITreasury::Redraw() {
    // A copy: the screen that redraws may hand the panel a new action meanwhile.
    const std::function<void()> redraw = redrawAction;
    if (redraw) redraw();
}

void UITreasury::OnBuyCoins() {
    HeaiUI* ui = HeaiUI::instance.get();
    if (!ui) {
        engine::Log::Warning("[Treasury] no advert screen; the daily gift cannot be offered");
        return;
    }
    // The gift is paid even if the treasury went away while the video played.
    engine::Ref<UITreasury> self(this);
    ui->Open_VideoUI(
        [self] {
            // A living treasury also redraws the screen behind the panel. CreditGold is static, so
            // the other branch needs no instance.
            if (UITreasury* t = self.get()) t->Video_Gold();
            else CreditGold(50);
        },
        [self] {
            if (UITreasury* t = self.get()) t->Update_Gold();
        },
        VideoTimeType::DayGift);
}

void UITreasury::Video_Gold() {
    CreditGold(50);
    Redraw();
}

void UITreasury::OnPurchaseResult(int, bool) {
    Redraw();
}

void UITreasury::OnHelpButton() {
    UIModalPanelsManager::ShowHelpBox(Lexicon::GetDef("UI.Modal.CrystalXGoldTitle"),
                                      Lexicon::GetDef("UI.Modal.CrystalXGoldDesc"), nullptr, this);
}

}  // namespace game
