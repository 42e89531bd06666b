// Makes the menu scene's decorative room current, so that the camera and effects work there as in a level.
#pragma once

#include "engine/Describe.h"

namespace game {

class LevelBox;

class MenuLevelBox : public engine::Component {
    BRAZIER_COMPONENT(MenuLevelBox)
public:
    engine::Ref<LevelBox> levelBox;

    void Awake() override;
    void Start() override;
    void Describe(engine::Describer& d) override { d.Field("levelBox", levelBox); }
};

}  // namespace game
