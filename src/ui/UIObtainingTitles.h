// Short "obtained" notices: each is a copy of a hidden notice, stacked in a container in the order they came,
// fading in and out and removed after three seconds of game time (so they wait while play is held).
#pragma once

#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIObtainingTitle : public engine::Component {
    BRAZIER_COMPONENT(UIObtainingTitle)
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::CanvasGroup> group;  // optional: the fade
    float timer = kLifetime;

    static constexpr float kLifetime = 3;
    static constexpr float kFadeIn = 0.2f, kFadeOut = 0.5f;

    // Shows the icon at its own size, or without one, centres the text in the notice.
    void Set(const engine::SpriteRef& iconSprite, const std::string& text);
    void Update() override;
    void Describe(engine::Describer& d) override;
};

class UIObtainingTitles : public engine::Component {
    BRAZIER_COMPONENT(UIObtainingTitles)
public:
    static inline engine::Ref<UIObtainingTitles> manager;

    engine::Ref<engine::GameObject> fieldsList;   // the stacking container
    engine::Ref<UIObtainingTitle> fieldPreff;     // the hidden notice that is copied

    // The icon may be empty. Nothing without a manager.
    static void ShowTitle(const engine::SpriteRef& icon, const std::string& title);
    // The notices on screen, oldest first.
    static std::vector<UIObtainingTitle*> Shown();

    void Awake() override { manager = this; }
    void Describe(engine::Describer& d) override;
};

}  // namespace game
