/*
 * Polls the current boss every update, opening the panel with his name when one appears, closing
 * it when he is gone and refreshing the bar in between.
 */
#include "game/bosses/UIBossHealth.h"

#include <algorithm>
#include <cmath>

#include "data/Lexicon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bosses/Boss.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIBossHealth)

void UIBossHealth::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("bossName", bossName);
    d.Field("bossNameShadow", bossNameShadow);
    d.Field("bossHealthFiller", bossHealthFiller);
}

void UIBossHealth::Awake() { bossHealth = this; }

void UIBossHealth::Update() {
    engine::GameObject* panel = mainPanel.get();
    Boss* boss = Boss::currentBoss.get();
    if (!boss) {
        if (panel && panel->activeSelf()) panel->SetActive(false);
        return;
    }
    if (panel && !panel->activeSelf()) {
        // Looked up only as the panel opens, not on every frame.
        const std::string name = Lexicon::GetDef("Enum.Bosses." + boss->bossTag);
        if (engine::Text* t = bossName.get()) t->text = name;
        if (engine::Text* t = bossNameShadow.get()) t->text = name;
        panel->SetActive(true);
    }
    if (engine::Image* fill = bossHealthFiller.get()) {
        const float h = boss->GetBossHealth();
        // A health that is not finite shows an empty bar; clamp alone would let a NaN through.
        fill->fillAmount = std::isfinite(h) ? std::clamp(h, 0.0f, 1.0f) : 0.0f;
    }
}

}  // namespace game
