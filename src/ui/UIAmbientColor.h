// The level's ambient tint over the whole game view: a full-screen image, authored to multiply the picture
// below it, whose colour the level sets.
#pragma once

#include "engine/Describe.h"
#include "engine/Math.h"

namespace engine {
class Image;
}

namespace game {

class UIAmbientColor : public engine::Component {
    BRAZIER_COMPONENT(UIAmbientColor)
public:
    static inline engine::Ref<UIAmbientColor> ambientColor;

    engine::Ref<engine::Image> ambientImage;

    // Does nothing without an instance.
    static void SetColor(engine::Color color);

    void Awake() override { ambientColor = this; }
    void Describe(engine::Describer& d) override;
};

}  // namespace game
