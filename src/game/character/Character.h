// The knight's run state and its save. Movement, damage and the rest build on this.
#pragma once

#include <string>

#include "engine/Describe.h"

namespace game {

class Character : public engine::Component {
    BRAZIER_COMPONENT(Character)
public:
    static inline engine::Ref<Character> character;

    int hearts = 3;
    int gold = 0;
    int knivesLevel = 0;
    int immortalsLevel = 0;
    int jumpsLevel = 0;
    std::string orbs, statusEffects, inventory;

    void Awake() override { character = this; }
    void Describe(engine::Describer& d) override;
    // Writes hearts, gold, the three spell levels, orbs, status effects and inventory to the profile.
    void SaveCharacter();
};

}  // namespace game
