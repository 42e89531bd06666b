// Plays an object's frame animations by index. Until the effects land it records the chosen index and speed,
// which is what the world objects read back, and shows the index-th clip (in file order) of an Animator on
// the same object, so that authored doors look right.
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
