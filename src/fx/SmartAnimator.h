// Plays an object's frame animations by index. Until the effect behaviours land, the clips are those of an
// Animator on the same object, in the order of its clip file: animation N is the file's N-th clip.
#pragma once

#include "engine/Describe.h"

namespace game {

class SmartAnimator : public engine::Component {
    BRAZIER_COMPONENT(SmartAnimator)
public:
    int ID = 0;
    float speed = 1;

    void SetAnimation(int id);
    void Describe(engine::Describer& d) override {
        d.Field("ID", ID);
        d.Field("speed", speed);
    }
};

}  // namespace game
