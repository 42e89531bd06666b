/*
 * Plays the victory sequence as one coroutine and offers the two ways out. Show opens the panel,
 * takes the controls away and starts ShowVictory, whose handle showVictory also blocks a second
 * start while it runs. Afterwards OnContinue loads the next level through the generator, and
 * OnExitMenu loads the menu once the player confirms. The static entries reach the screen through
 * levelEnd, set in Awake.
 */
#include "ui/UILevelEnd.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelGenerator.h"
#include "ui/UIControlls.h"
#include "ui/LevelStatistics.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UILevelEnd)

namespace {
constexpr float kBannerLow = 0, kBannerHigh = 370;   // the banner's rise
constexpr float kStripeLow = -90, kStripeHigh = 90;  // the light stripe that sweeps across it

void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}
}  // namespace

void UILevelEnd::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("statisticsPanel", statisticsPanel);
    d.Field("leaderboardPanel", leaderboardPanel);
    d.Field("victoryText", victoryText);
    d.Field("victoryLabel", victoryLabel);
    d.Field("victoryRect", victoryRect);
    d.Field("progressRect", progressRect);
    d.Field("levelVictoryText", levelVictoryText);
    d.Field("statisticsValues", statisticsValues);
    d.Op("OnContinue", &UILevelEnd::OnContinue);
    d.Op("OnExitMenu", &UILevelEnd::OnExitMenu);
    d.Op("ShowLeaderboard", &UILevelEnd::SetLeaderboard);
}

void UILevelEnd::Awake() {
    levelEnd = this;
    if (statisticsValues.size() != 5)
        engine::Log::Warning("[UILevelEnd] expected 5 statistics texts, got " + std::to_string(statisticsValues.size()));
}

void UILevelEnd::OnDestroy() {
    // A newer screen may have registered itself already; its reference must survive the end of
    // this one.
    if (levelEnd.get() == this) levelEnd = nullptr;
}

void UILevelEnd::Show() {
    // Has to stay above the early return, or requests made without a screen would not be counted.
    ++shownCount;
    UILevelEnd* screen = levelEnd.get();
    if (!screen || screen->showVictory.IsRunning()) return;
    SetActive(screen->statisticsPanel, false);
    SetActive(screen->mainPanel, true);
    if (engine::GameObject* controls = UIControlls::controlls()) controls->SetActive(false);
    screen->showVictory = screen->StartRoutine(screen->ShowVictory());
}

bool UILevelEnd::isVisible() {
    UILevelEnd* screen = levelEnd.get();
    engine::GameObject* panel = screen ? screen->mainPanel.get() : nullptr;
    return panel && panel->activeSelf();
}

void UILevelEnd::ShowLeaderboard(bool show) {
    if (UILevelEnd* screen = levelEnd.get()) screen->SetLeaderboard(show);
}

void UILevelEnd::SetLeaderboard(bool show) { SetActive(leaderboardPanel, show); }

void UILevelEnd::OnContinue() {
    // The next level number was stored by the victory; the generator builds it from the saved run.
    GameRules::LoadLevel("Game", LevelGenerator::GenerateLevel);
}

void UILevelEnd::OnExitMenu() {
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Modal.ExitVictoryTitle"), Lexicon::GetDef("UI.Modal.ExitVictoryDesc"),
                                    [](bool yes) {
                                        // The run stays saved and can be continued from the menu.
                                        if (yes) GameRules::LoadLevel("Menu", nullptr);
                                    },
                                    this);
}

// Fades for 1 second, holds 0.25, rises for 0.5 and counts for 2, about 3.75 real seconds in all.
// The order matters: the statistics panel opens only once the banner has left the middle.
engine::Routine UILevelEnd::ShowVictory() {
    SoundObject::SingletonPlay("Victory");
    SetLeaderboard(false);
    engine::Image* banner = victoryText.get();
    engine::Text* label = victoryLabel.get();
    // Captures by reference, which holds across co_await because banner and label live in the
    // coroutine's frame.
    auto setAlpha = [&](float a) {
        if (banner) banner->color = engine::Color(1, 1, 1, a);
        if (label) label->color.a = a;
    };
    setAlpha(0);
    if (banner) banner->gameObject()->SetActive(true);
    engine::UIRect* bannerRect = victoryRect.get();
    engine::UIRect* stripe = progressRect.get();
    const float x = bannerRect ? bannerRect->anchoredPosition.x : 0;
    // Shared by the banner and the stripe, so the stripe also takes the banner's x and stays lined
    // up with it.
    auto place = [x](engine::UIRect* r, float y) {
        if (r) r->anchoredPosition = {x, y};
    };
    place(bannerRect, kBannerLow);
    place(stripe, kStripeLow);

    // Fade in while the stripe sweeps up across the banner.
    float progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + engine::Time::unscaledDeltaTime);
        setAlpha(progress);
        // The stripe moves three times as fast as the fade: at progress 1/6 it is at 0, and at 1/3
        // it reaches 90. For the rest of the fade the factor is above 1, so this relies on Lerp
        // holding its end value.
        place(stripe, engine::Mathf::Lerp(kStripeLow, kStripeHigh, progress * 3));
        co_await engine::WaitForEndOfFrame();
    }
    place(stripe, kStripeHigh);
    co_await engine::WaitForSecondsRealtime(0.25f);

    // Rise to the top; the stripe sweeps back down.
    progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + 2 * engine::Time::unscaledDeltaTime);
        place(bannerRect, engine::Mathf::Lerp(kBannerLow, kBannerHigh, progress));
        // Runs back at twice the pace of the rise: at progress 0.25 the stripe is at 0 and the
        // banner at 92.5, and by 0.5 the stripe is down at -90.
        place(stripe, engine::Mathf::Lerp(kStripeHigh, kStripeLow, progress * 2));
        co_await engine::WaitForEndOfFrame();
    }
    place(bannerRect, kBannerHigh);
    SetActive(statisticsPanel, true);
    // Shown one higher than the ID, as on the level counter.
    if (engine::Text* t = levelVictoryText.get()) t->SetText(Lexicon::GetDef("UI.Game.LevelEnded", GameRules::currentLevelID() + 1));

    // Taken once, so the two-second count runs towards fixed totals.
    const LevelStatistics statistics = LevelStatistics::Take();
    progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + 0.5f * engine::Time::unscaledDeltaTime);
        statistics.Write(statisticsValues, progress);
        co_await engine::WaitForEndOfFrame();
    }
    statistics.Write(statisticsValues, 1);
    // Drops the handle of the finished sequence, so isAnimating turns false and a later Show can
    // start again.
    showVictory = {};
}

}  // namespace game
