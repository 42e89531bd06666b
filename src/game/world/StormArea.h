// The storm area a storm knife leaves around the knight. Only one lives at a time; until the trap lands the area
// only fades out by destroying itself.
#pragma once

#include "engine/Describe.h"

namespace game {

class StormArea : public engine::Component {
    BRAZIER_COMPONENT(StormArea)
public:
    static inline engine::Ref<StormArea> stormArea;
    void Awake() override { stormArea = this; }
    void FadeOutArea() {
        if (stormArea == this) stormArea = nullptr;
        engine::Destroy(gameObject());
    }
};

}  // namespace game
