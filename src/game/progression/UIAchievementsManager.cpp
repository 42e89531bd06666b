/*
 * Shows the achievement records page by page in a fixed set of reusable rows. ShowAchievements
 * starts at the first page and writes the unlocked counter; PageRight and PageLeft move
 * achievementPage, and all three rely on Redraw to fill the rows. Titles, progress and percentages
 * are asked from AchievementsManager on each redraw, so the window keeps no copy that could go
 * stale.
 */
#include "game/progression/UIAchievementsManager.h"

#include <cmath>

#include "data/Lexicon.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEvents.h"
#include "game/progression/AchievementsManager.h"
#include "ui/UIMainMenu.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIAchievementPanel)
BRAZIER_REGISTER_COMPONENT(UIAchievementsManager)

void UIAchievementPanel::Describe(engine::Describer& d) {
    d.Field("title", title);
    d.Field("desc", desc);
    d.Field("icon", icon);
    d.Field("fillerBar", fillerBar);
    d.Field("conditionsEmpty", conditionsEmpty);
    d.Field("conditionsFilled", conditionsFilled);
}

// Each widget is optional, and a missing one is skipped. The two condition labels get the same
// string and must stay equal. The filled argument is a fraction from 0 to 1, not a percentage.
void UIAchievementPanel::Fill(const std::string& titleText, const std::string& descText, const std::string& conditions,
                              float filled, const engine::SpriteRef& iconSprite) {
    if (engine::Text* t = title.get()) t->SetText(titleText);
    if (engine::Text* t = desc.get()) t->SetText(descText);
    if (engine::Image* i = icon.get()) i->sprite = iconSprite;
    if (engine::Image* bar = fillerBar.get()) bar->SetFillAmount(filled);
    if (engine::Text* t = conditionsEmpty.get()) t->SetText(conditions);
    if (engine::Text* t = conditionsFilled.get()) t->SetText(conditions);
}

void UIAchievementsManager::Describe(engine::Describer& d) {
    d.Field("achievementsList", achievementsList);
    d.Field("achievementsCounter", achievementsCounter);
    d.Field("pagesCounter", pagesCounter);
    d.Field("achievementPanels", achievementPanels);
    d.Op("ShowAchievements", &UIAchievementsManager::ShowAchievements);
    d.Op("PageRight", &UIAchievementsManager::PageRight);
    d.Op("PageLeft", &UIAchievementsManager::PageLeft);
    d.Op("OnClose", &UIAchievementsManager::OnClose);
}

void UIAchievementsManager::ShowAchievements() {
    achievementPage = 0;
    Redraw();
    const Int2 unlocked = AchievementsManager::GetUnlockedAchievementsCount();
    // The pair holds the total in x and the unlocked number in y, so y goes first to read as
    // "unlocked of total". Paging leaves this counter alone, since it covers all records.
    if (engine::Text* t = achievementsCounter.get()) t->SetText(Lexicon::GetDef("UI.Menu.UnlockedCount", unlocked.y, unlocked.x));
    GameEvents::Log("[Achievements] window shows " + std::to_string(unlocked.y) + " of " + std::to_string(unlocked.x) +
                    " unlocked");
    isLoaded = true;
}

// Gives the zero-based index of the last page: 40 records give 10 - 1 = 9, and 41 give ceil(9.25)
// = 10. The factor 0.25 is one over kRowsPerPage, here and in the page counter of Redraw, so a
// change of the row count must reach all three.
int UIAchievementsManager::LastPage() const {
    const int count = AchievementsManager::AchievementsCount();
    // With no records there is still the one (empty) page.
    return std::max(0, static_cast<int>(std::ceil(count * 0.25 - 1)));
}

void UIAchievementsManager::Redraw() {
    const int count = AchievementsManager::AchievementsCount();
    // Keeps the page valid if the number of records has changed since the last redraw, for
    // instance to 0 when no achievements manager exists.
    achievementPage = std::clamp(achievementPage, 0, LastPage());
    const auto records = count > 0 ? AchievementsManager::GetAchievementsInRange(achievementPage * kRowsPerPage,
                                                                                 achievementPage * kRowsPerPage + kRowsPerPage)
                                   : std::vector<const AchievementsManager::AchievementData*>{};
    for (std::size_t k = 0; k < achievementPanels.size(); ++k) {
        UIAchievementPanel* row = achievementPanels[k].get();
        if (!row) continue;
        // The last page may be short: with 42 records page 10 starts at record 40, fills two rows
        // and hides the rest. Hidden rows are switched on again by the next page that needs them.
        if (k < records.size()) {
            const AchievementsManager::AchievementData& a = *records[k];
            // GetAchievementPercent answers 0 to 100, while the bar takes 0 to 1, hence the
            // factor: 75 becomes 0.75.
            row->Fill(a.GetTitleLX(), a.GetDescriptionLX(), AchievementsManager::GetAchievementProgress(a.achievementID),
                      AchievementsManager::GetAchievementPercent(a.achievementID) * 0.01f, a.icon);
            row->gameObject()->SetActive(true);
        } else {
            row->gameObject()->SetActive(false);
        }
    }
    if (engine::Text* t = pagesCounter.get())
        t->SetText(std::to_string(achievementPage + 1) + "/" + std::to_string(static_cast<int>(std::ceil(count * 0.25))));
}

void UIAchievementsManager::PageRight() {
    // Wraps past the end: with 40 records, page 9 becomes 10, which is above LastPage, and so 0.
    if (++achievementPage > LastPage()) achievementPage = 0;
    Redraw();
}

void UIAchievementsManager::PageLeft() {
    // Wraps the other way: page 0 becomes -1 and then the last page.
    if (--achievementPage < 0) achievementPage = LastPage();
    Redraw();
}

void UIAchievementsManager::OnClose() { UIMainMenu::Show(0); }

}  // namespace game
