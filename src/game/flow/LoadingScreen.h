// The loading screen's components.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

// Shows the load's progress on the loading bar, one of at least seven sprites. The boot's wait before its
// first load shows on the bar too: over the wait it fills up to kBootShare, and that first load starts from
// there rather than from empty, so the bar moves all through the start of the game and never runs back.
class LoadingMonitor : public engine::Component {
    BRAZIER_COMPONENT(LoadingMonitor)
public:
    static inline engine::Ref<LoadingMonitor> loadingMonitor;
    static constexpr float kBootShare = 0.9f;  // of the progress shown (which runs to 1.1)
    // What the boot's wait has shown; the bar shows no less until the load after it ends.
    static inline float bootShown = 0;
    engine::Ref<engine::Image> loadingBar;
    std::vector<engine::SpriteRef> loadingSprites;
    int shownSprite = -1;  // index of the sprite on the bar

    void Awake() override { loadingMonitor = this; }
    void Start() override;
    // Without a load under way this is the boot's loading screen: it shows the share of the wait gone by.
    void Update() override;
    void Describe(engine::Describer& d) override;
    // Puts the sprite for `progress` (at least bootShown) on the bar.
    void UpdateVisuals(float progress);
    // floor(max(progress * 100, 0) * 0.06), computed in float and clamped to the sprites there are.
    static int SpriteIndex(float progress, int spriteCount);

private:
    float startedAt_ = 0;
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
