// Plays an object's frame animations by index: each clip is a list of sprites shown in turn on the object's
// sprite renderer and UI image. Without authored clips it records the chosen index and speed, which the world
// objects read back, and shows the index-th clip (in file order) of an Animator on the same object, so that
// doors authored with Animator clips look right.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SmartAnimator : public engine::Component {
    BRAZIER_COMPONENT(SmartAnimator)
public:
    struct SmartAnimation {
        float frameTime = 0.2f;
        std::vector<engine::SpriteRef> sprites;
        bool circled = true;  // loops
        bool exitAnimation = false;
        int exitAnimationID = 0;
        bool isVisible = true;  // data only
        void Describe(engine::Describer& d);
    };

    int ID = 0;
    float speed = 1;
    bool unscaledTimeUpdate = false;
    bool destroyAfterPlay = false;
    bool destroyParent = false;
    std::vector<SmartAnimation> animations;

    void SetAnimation(int id);
    void SetSpeed(float s) { speed = s > 0 ? s : 0; }
    bool ended() const { return ended_; }

    void Awake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    bool HasTarget() const { return spRenderer_ || imageRenderer_; }
    void FindTargets();
    void Show(int frame);

    engine::SpriteRenderer* spRenderer_ = nullptr;
    engine::Image* imageRenderer_ = nullptr;
    int frame_ = 0;
    float timeLeft_ = 0;
    bool ended_ = false;
};

}  // namespace game
