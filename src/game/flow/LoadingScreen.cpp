/*
 * Turns a progress number into one of the bar's sprites. While no load runs, Update derives the
 * number from the time waited; during a load, LoadingSceneManager passes it in. The static
 * bootShown outlives a single monitor and is the floor for both, until the end of a load sets it
 * back to 0.
 */
#include "game/flow/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/flow/GameRules.h"
#include "game/flow/LoadingSceneManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(LoadingMonitor)
BRAZIER_REGISTER_COMPONENT(LoadingSceneBar)
BRAZIER_REGISTER_COMPONENT(LoadingClips)
BRAZIER_REGISTER_COMPONENT(LoadingGame)

void LoadingMonitor::Describe(engine::Describer& d) {
    d.Field("loadingBar", loadingBar);
    d.Field("loadingSprites", loadingSprites);
}

int LoadingMonitor::SpriteIndex(float progress, int spriteCount) {
    if (spriteCount <= 0) return -1;
    float p = std::max(progress * 100.0f, 0.0f);
    // The boot's share of 0.9 gives floor(5.4) = 5, and the full 1.1 gives floor(6.6) = 6, the
    // last of seven sprites.
    int index = static_cast<int>(std::floor(p * 0.06f));
    return std::clamp(index, 0, spriteCount - 1);
}

void LoadingMonitor::Start() {
    startedAt_ = engine::Time::unscaledTime;
    UpdateVisuals(0);  // a loading screen put up for the boot's load takes over where the boot's bar got to
}

void LoadingMonitor::Update() {
    if (LoadingSceneManager::loadingInProgress) return;
    // Unscaled time keeps the bar moving during a pause. After 1.5 of the 3 seconds, bootShown is
    // 0.45, which is sprite 2.
    const float waited = (engine::Time::unscaledTime - startedAt_) / GameRules::kBootSeconds;
    bootShown = std::max(bootShown, kBootShare * std::clamp(waited, 0.0f, 1.0f));
    if (SpriteIndex(bootShown, static_cast<int>(loadingSprites.size())) != shownSprite) UpdateVisuals(bootShown);
}

void LoadingMonitor::UpdateVisuals(float progress) {
    progress = std::max(progress, bootShown);
    shownSprite = SpriteIndex(progress, static_cast<int>(loadingSprites.size()));
    // Without sprites the index is -1, and the bar keeps what it shows.
    if (shownSprite < 0) return;
    if (engine::Image* bar = loadingBar.get()) bar->sprite = loadingSprites[static_cast<std::size_t>(shownSprite)];
}

void LoadingSceneBar::OnEnable() {
    loadBar = this;
    fillAmount = 0;
    if (engine::Image* bar = image.get()) bar->SetFillAmount(0);
}

void LoadingGame::Start() { engine::SceneManager::Get().LoadScene("Menu"); }

}  // namespace game
