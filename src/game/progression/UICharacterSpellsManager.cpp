/*
 * Runs the window where the knight's three spells are raised for gold. Show redraws the blanks,
 * hides the game controls and opens the panel; a blank's button goes through OnUpgrade to
 * OnUpgradeSpell, which takes the gold, raises the level, reports achievements and redraws. Levels
 * and gold live in the active Character, so the blanks merely mirror it. CloseWindow undoes what
 * Show set up, and the two must stay paired or the controls remain hidden.
 */
#include "game/progression/UICharacterSpellsManager.h"

#include "audio/SoundObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"
#include "game/flow/GameEvents.h"
#include "game/progression/AchievementsManager.h"
#include "game/progression/UITreasury.h"
#include "ui/UIControlls.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UICharacterSpellBlank)
BRAZIER_REGISTER_COMPONENT(UICharacterSpellsManager)

namespace {
// Maps a blank's spellID to the knight's level: 1 knives, 2 immortals, 3 jumps. Another id counts
// as level 0; OnUpgradeSpell uses the same numbering when it adds a level.
int LevelOf(const Character& knight, int id) {
    switch (id) {
        case 1: return knight.knivesLevel();
        case 2: return knight.immortalsLevel();
        case 3: return knight.jumpsLevel();
        default: return 0;
    }
}
void ShowControls(bool on) {
    if (engine::GameObject* controls = UIControlls::controlls()) controls->SetActive(on);
}
}  // namespace

void UICharacterSpellBlank::Describe(engine::Describer& d) {
    d.Field("spellID", spellID);
    d.Field("goldCount", goldCount);
    d.Field("upgradeButton", upgradeButton);
    d.Field("notEnoughGold", notEnoughGold);
    d.Field("maxUpgrade", maxUpgrade);
    d.Field("emptySpell", emptySpell);
    d.Field("activeSpell", activeSpell);
    d.Field("spellsLevels", spellsLevels);
    d.Op("OnUpgrade", &UICharacterSpellBlank::OnUpgrade);
}

void UICharacterSpellBlank::UpdateVisuals(int level, int upgradePrice) {
    // Marks as many pips as the level says: at level 2, pips 0 and 1 get the active sprite and the
    // rest the empty one.
    for (std::size_t i = 0; i < spellsLevels.size(); ++i)
        if (engine::Image* pip = spellsLevels[i].get()) pip->sprite = static_cast<int>(i) < level ? activeSpell : emptySpell;
    auto show = [](const engine::Ref<engine::GameObject>& o, bool on) {
        if (engine::GameObject* g = o.get()) g->SetActive(on);
    };
    engine::Text* price = goldCount.get();
    if (price) price->SetText(std::to_string(upgradePrice));
    // At the last level there is no next price, so the number just written is replaced by dashes
    // and the button gives way to the maximum mark.
    if (level >= UICharacterSpellsManager::kMaxLevel) {
        if (price) price->SetText("- - -");
        show(upgradeButton, false);
        show(notEnoughGold, false);
        show(maxUpgrade, true);
    } else {
        show(upgradeButton, true);
        show(maxUpgrade, false);
    }
}

void UICharacterSpellBlank::OnUpgrade() {
    if (UICharacterSpellsManager* m = UICharacterSpellsManager::manager.get()) m->OnUpgradeSpell(spellID);
}

void UICharacterSpellsManager::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("spellBlanks", spellBlanks);
    d.Field("upgradePrice", upgradePrice);
    d.Op("OnUpgradeSpell", &UICharacterSpellsManager::OnUpgradeSpell);
    d.Op("CloseWindow", &UICharacterSpellsManager::CloseWindow);
}

void UICharacterSpellsManager::Awake() {
    manager = this;
    if (engine::GameObject* panel = mainPanel.get()) panel->SetActive(false);
}

void UICharacterSpellsManager::OnDestroy() {
    if (manager.get() == this) manager = nullptr;
}

// The panel's own active flag is the window's state; there is no separate flag to keep in step.
bool UICharacterSpellsManager::isVisible() {
    UICharacterSpellsManager* m = manager.get();
    engine::GameObject* panel = m ? m->mainPanel.get() : nullptr;
    return panel && panel->activeSelf();
}

void UICharacterSpellsManager::Show() {
    UICharacterSpellsManager* m = manager.get();
    if (!m) return;
    // Drawn before the panel is switched on, so it opens with current levels and prices.
    m->Redraw();
    ShowControls(false);
    if (engine::GameObject* panel = m->mainPanel.get()) panel->SetActive(true);
    // The callback looks the manager up again instead of holding m, so it does nothing once the
    // window has been destroyed.
    UITreasury::ShowCoinsInfo([] {
        if (UICharacterSpellsManager* mm = manager.get()) mm->Redraw();
    });
}

void UICharacterSpellsManager::Update() {
    // Escape closes the window on the desktop, unless a question over it takes the key.
    if (!isVisible() || !engine::Input::GetKeyDown(engine::Key::Escape)) return;
    if (UIModalPanelsManager::isVisible() || UIModalPanelsManager::escapeTakenFrame == engine::Time::frameCount) return;
    // Escape peels off one layer per press: an open shop closes first, and the window needs
    // another press.
    if (UITreasury::isShopVisible()) UITreasury::CloseShop();
    else CloseWindow();
}

// The price at index n buys the step from level n to n + 1. With prices 100 and 200, level 1 costs
// 200 and level 2 gives 0, as does a negative entry. A price of 0 passes the gold check, so the
// list needs an entry for each level below kMaxLevel.
int UICharacterSpellsManager::PriceAt(int level) const {
    if (level < 0 || level >= static_cast<int>(upgradePrice.size())) return 0;
    return std::max(0, upgradePrice[static_cast<std::size_t>(level)]);
}

void UICharacterSpellsManager::Redraw() {
    Character* knight = Character::active.get();
    for (const auto& ref : spellBlanks) {
        UICharacterSpellBlank* blank = ref.get();
        if (!blank) continue;
        // Without a knight each blank shows level 0 and the first price. The clamp keeps the level
        // within the pips and prices.
        const int level = std::clamp(knight ? LevelOf(*knight, blank->spellID) : 0, 0, kMaxLevel);
        blank->UpdateVisuals(level, PriceAt(level));
    }
}

void UICharacterSpellsManager::OnUpgradeSpell(int ID) {
    // Only the three spells can be bought.
    if (ID < 1 || ID > 3) return;
    Character* knight = Character::active.get();
    if (!knight) return;
    const int level = std::clamp(LevelOf(*knight, ID), 0, kMaxLevel);
    // A spell at its last level has nothing to sell, whatever a stale button asks.
    if (level < kMaxLevel) {
        const int price = PriceAt(level);
        if (knight->gold() >= price) {
            SoundObject::SingletonPlay("SpellUpgrade");
            GameEvents::Log("[Spells] spell " + std::to_string(ID) + " to level " + std::to_string(level + 1) + " for " +
                            std::to_string(price) + " gold");
            // The id was checked to be 1 to 3 above, so the last branch can only mean the jumps.
            if (ID == 1) knight->AddKnivesLevel(1);
            else if (ID == 2) knight->AddImmortalsLevel(1);
            else knight->AddJumpsLevel(1);
            knight->ChangeGold(-price, true);
            AchievementsManager::SolidCondition(AchievementID::KnowledgeIsPower, 1);
            // The variable level still holds the value from before the purchase, so this fires on
            // the step from 2 to 3.
            if (level == 2) AchievementsManager::SolidCondition(AchievementID::YourElement, 1);
        } else {
            // With too little gold nothing is bought and the shop opens instead; the player has to
            // press the button again afterwards.
            UITreasury::ShowShop();
        }
    }
    // Checked after each valid request, not just after a purchase, so a knight whose three spells
    // are already full is credited too.
    if (knight->knivesLevel() >= kMaxLevel && knight->immortalsLevel() >= kMaxLevel && knight->jumpsLevel() >= kMaxLevel)
        AchievementsManager::SolidCondition(AchievementID::Easily, 1);
    Redraw();
    // Comes last so that the knight refreshes its spells from the new levels.
    knight->UpdateSpells();
}

void UICharacterSpellsManager::CloseWindow() {
    if (engine::GameObject* panel = mainPanel.get()) panel->SetActive(false);
    ShowControls(true);
    UITreasury::HideCoinsInfo();
}

}  // namespace game
