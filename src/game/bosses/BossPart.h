// A part of a boss that takes hits. Until the boss framework lands a part only keeps the damage it was dealt.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

class BossPart : public engine::Component {
    BRAZIER_COMPONENT(BossPart)
public:
    virtual void TakeDamage(int damage, engine::Vector3 /*position*/, OrbElement /*element*/) { damageTaken += damage; }
    int damageTaken = 0;
};

}  // namespace game
