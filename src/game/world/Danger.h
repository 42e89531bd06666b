// The plain hazard: a trigger that costs the knight a heart when he runs into it. Enemies carry one on their
// bodies for touch damage, traps on their blades and spikes.
#pragma once

#include "engine/Describe.h"

namespace game {

class Danger : public engine::Component {
    BRAZIER_COMPONENT(Danger)
public:
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
};

}  // namespace game
