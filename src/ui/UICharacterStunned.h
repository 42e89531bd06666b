// The stun gauge: shown while the knight is stunned, its arrow lit on the side he was hit towards and its
// line draining with the stun time left.
#pragma once

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {
class Image;
}

namespace game {

class UICharacterStunned : public engine::Component {
    BRAZIER_COMPONENT(UICharacterStunned)
public:
    engine::Ref<engine::GameObject> mainPanel;  // a child: hiding it must not stop this component's frames
    engine::Ref<engine::Image> leftArrow, rightArrow, fillerLine;
    engine::SpriteRef leftArrowEmpty, leftArrowFilled, rightArrowEmpty, rightArrowFilled;

    // stunTime / maxStunTime in [0, 1]; 0 when the stun has no length (a stun added to none).
    static float FillOf(float stunTime, float maxStunTime);

    void Update() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
