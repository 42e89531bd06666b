// The base of the bosses, as far as the knight needs it: the boss of the running fight hears of every heart
// the knight loses. The boss framework builds on this.
#pragma once

#include "engine/Describe.h"

namespace game {

class Boss : public engine::Component {
public:
    static inline engine::Ref<Boss> currentBoss;
    // The knight lost a heart and goes back to a brazier: the fight ends and the room resets.
    virtual void OnCharacterDefeat() {}
};

}  // namespace game
