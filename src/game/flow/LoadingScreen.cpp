#include "game/flow/LoadingScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/Scene.h"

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
    int index = static_cast<int>(std::floor(p * 0.06f));
    return std::clamp(index, 0, spriteCount - 1);
}

void LoadingMonitor::UpdateVisuals(float progress) {
    shownSprite = SpriteIndex(progress, static_cast<int>(loadingSprites.size()));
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
