// The loading screen's components.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

// Shows the load's progress on the loading bar, one of at least seven sprites.
class LoadingMonitor : public engine::Component {
    BRAZIER_COMPONENT(LoadingMonitor)
public:
    static inline engine::Ref<LoadingMonitor> loadingMonitor;
    engine::Ref<engine::Image> loadingBar;
    std::vector<engine::SpriteRef> loadingSprites;
    int shownSprite = -1;  // index of the sprite on the bar

    void Awake() override { loadingMonitor = this; }
    void Describe(engine::Describer& d) override;
    // Puts the sprite for `progress` on the bar.
    void UpdateVisuals(float progress);
    // floor(max(progress * 100, 0) * 0.06), computed in float and clamped to the sprites there are.
    static int SpriteIndex(float progress, int spriteCount);
};

// The loading screen's fill bar: empty each time it is shown.
class LoadingSceneBar : public engine::Component {
    BRAZIER_COMPONENT(LoadingSceneBar)
public:
    static inline engine::Ref<LoadingSceneBar> loadBar;
    engine::Ref<engine::Image> image;
    float fillAmount = 0;
    void OnEnable() override;
    void Describe(engine::Describer& d) override { d.Field("image", image); }
};

// Marks the loading scene.
class LoadingClips : public engine::Component {
    BRAZIER_COMPONENT(LoadingClips)
};

// A boot object that goes to the menu at once, straight through the engine.
class LoadingGame : public engine::Component {
    BRAZIER_COMPONENT(LoadingGame)
public:
    void Start() override;
};

}  // namespace game
