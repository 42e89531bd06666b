// Darkens a panel's background as the panel opens, on real time.
#pragma once

#include "engine/Describe.h"

namespace engine {
class Image;
}

namespace game {

class UIBackgroundAwake : public engine::Component {
    BRAZIER_COMPONENT(UIBackgroundAwake)
public:
    engine::Ref<engine::Image> image;
    float alphaSpeed = 2;
    float targetAlpha = 0.75f;

    static constexpr float kMaxAlpha = 0.75f;

    void OnEnable() override;
    void Update() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
