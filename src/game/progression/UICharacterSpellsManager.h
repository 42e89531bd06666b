// The spells window: the knight's three spells (knives, immortality, jumps), each with its level pips and the
// gold price of its next level. Run gold buys levels; too little gold opens the treasury's shop, where
// crystals turn into gold. While the window shows the game counts as paused.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UICharacterSpellBlank : public engine::Component {
    BRAZIER_COMPONENT(UICharacterSpellBlank)
public:
    int spellID = 0;  // 1 knives, 2 immortality, 3 jumps
    engine::Ref<engine::Text> goldCount;
    engine::Ref<engine::GameObject> upgradeButton, notEnoughGold, maxUpgrade;
    engine::SpriteRef emptySpell, activeSpell;
    std::vector<engine::Ref<engine::Image>> spellsLevels;

    void UpdateVisuals(int level, int upgradePrice);
    // The blank's button.
    void OnUpgrade();
    void Describe(engine::Describer& d) override;
};

class UICharacterSpellsManager : public engine::Component {
    BRAZIER_COMPONENT(UICharacterSpellsManager)
public:
    static constexpr int kMaxLevel = 3;
    static inline engine::Ref<UICharacterSpellsManager> manager;

    engine::Ref<engine::GameObject> mainPanel;
    std::vector<engine::Ref<UICharacterSpellBlank>> spellBlanks;  // knives, immortality, jumps
    // The price of the next level, by the current one; the last entry is never charged.
    std::vector<int> upgradePrice{250, 1750, 4000, 4000};

    static bool isVisible();
    // Nothing without a window in the scene.
    static void Show();

    void OnUpgradeSpell(int ID);
    void CloseWindow();
    void Redraw();
    // The price of the level after `level`; a table authored too short charges nothing it does not list.
    int PriceAt(int level) const;

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};

}  // namespace game
