/*
 * Plays the unlock notice as a coroutine on one panel. The static ShowAchievement finds the
 * scene's instance and starts Show, which fills the panel, waits for Slide to bring it in, holds
 * it and waits for Slide to take it out. The handle showAchievement ties the calls together, so
 * that a new notice can stop the one still running.
 */
#include "game/progression/UIAchievementsUnlockManager.h"

#include <algorithm>

#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Time.h"
#include "game/flow/GameEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/progression/AchievementsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIAchievementsUnlockManager)

void UIAchievementsUnlockManager::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("achievementTitle", achievementTitle);
    d.Field("achievementIcon", achievementIcon);
}

void UIAchievementsUnlockManager::Awake() {
    manager = this;
    if (engine::UIRect* panel = mainPanel.get()) panel->gameObject()->SetActive(false);
}

void UIAchievementsUnlockManager::OnDestroy() {
    if (manager.get() == this) manager = nullptr;
}

void UIAchievementsUnlockManager::ShowAchievement(AchievementID id) {
    GameEvents::Log("[Achievements] unlocked: " + engine::EnumName(id));
    UIAchievementsUnlockManager* m = manager.get();
    if (!m) return;
    // Stopped first, or two routines would move and hide the same panel. The new notice starts
    // again from kHiddenY, wherever the old one was cut.
    m->showAchievement.Stop();
    m->showAchievement = m->StartRoutine(m->Show(id));
}

engine::Routine UIAchievementsUnlockManager::Slide(float fromY, float toY) {
    engine::UIRect* panel = mainPanel.get();
    if (!panel) co_return;
    float progress = 0;
    const engine::Vector2 start(panel->anchoredPosition.x, fromY), end(panel->anchoredPosition.x, toY);
    do {
        // At 2.5 per second a slide lasts 0.4 seconds; a frame of 0.1 seconds adds 0.25. The cap
        // at 1 makes the last step land exactly on toY even after a long frame.
        progress = std::min(1.0f, progress + engine::Time::unscaledDeltaTime * 2.5f);
        panel->anchoredPosition = engine::Vector2::Lerp(start, end, progress);
        co_await engine::WaitForEndOfFrame();
    } while (progress < 1);
}

engine::Routine UIAchievementsUnlockManager::Show(AchievementID id) {
    engine::UIRect* panel = mainPanel.get();
    if (!panel) co_return;
    panel->gameObject()->SetActive(true);
    if (engine::Text* title = achievementTitle.get())
        title->SetText(Lexicon::GetDef("Achievement." + engine::EnumName(id) + ".Title"));
    if (engine::Image* icon = achievementIcon.get()) {
        // An id without a record (a developer action) shows the locked icon.
        const AchievementsManager::AchievementData* data = AchievementsManager::FindAchievementData(id);
        icon->sprite = data ? data->icon : AchievementsManager::defaultAchievementIcon();
    }
    SoundObject::SingletonPlay("AchievementUnlock");
    co_await Slide(kHiddenY, kShownY);
    co_await engine::WaitForSecondsRealtime(3);
    co_await Slide(kShownY, kHiddenY);
    panel->gameObject()->SetActive(false);
    // Reached only when the notice runs to its end; a stopped one has its handle replaced by
    // ShowAchievement.
    showAchievement = {};
}

}  // namespace game
