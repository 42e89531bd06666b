// A segment of a worm. Until the worm lands a segment only keeps the damage it was dealt.
#pragma once

#include "engine/Describe.h"

namespace game {

class Segment : public engine::Component {
    BRAZIER_COMPONENT(Segment)
public:
    virtual void TakeDamage(int damage, engine::Vector3 /*position*/) { damageTaken += damage; }
    int damageTaken = 0;
};

}  // namespace game
