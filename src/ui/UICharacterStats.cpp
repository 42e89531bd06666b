#include "ui/UICharacterStats.h"

#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UICharacterStats)

namespace {
// Icon i is shown when i < count.
void ShowFirst(const std::vector<engine::Ref<engine::GameObject>>& icons, int count) {
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (engine::GameObject* icon = icons[i].get()) icon->SetActive(static_cast<int>(i) < count);
}
}  // namespace

void UICharacterStats::Describe(engine::Describer& d) {
    d.Field("heartsIcons", heartsIcons);
    d.Field("brokenHeartsIcons", brokenHeartsIcons);
    d.Field("immortalsIcons", immortalsIcons);
}

void UICharacterStats::Update() {
    Character* knight = Character::active.get();
    if (!knight) return;
    // The level's best can rise on its own (a potion above it), so it is watched beside the hearts.
    if (knight->hearts() != hearts || knight->maxHeartsForLevel() != maxHearts_) {
        hearts = knight->hearts();
        maxHearts_ = knight->maxHeartsForLevel();
        ShowFirst(heartsIcons, hearts);
        ShowFirst(brokenHeartsIcons, maxHearts_ - hearts);
    }
    if (knight->immortals() != immortals) {
        immortals = knight->immortals();
        ShowFirst(immortalsIcons, immortals);
    }
}

}  // namespace game
