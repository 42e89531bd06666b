// Stand-in for the menu's walking knight: the camera manager kills it when it is tapped. The menu screen
// replaces this with the real character.
#pragma once

#include "engine/Describe.h"

namespace game {

class MenuCharacter : public engine::Component {
    BRAZIER_COMPONENT(MenuCharacter)
public:
    static inline engine::Ref<MenuCharacter> active;
    bool isDead = false;

    void Awake() override { active = this; }
    void Kill() { isDead = true; }
    void Describe(engine::Describer&) override {}
};

}  // namespace game
