// Lets a level object react to projectiles of one element (a brazier lit by a fire knife, a torch put out by
// water): a matching projectile fires the wired event and may die on it.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

class OrbElementEffector : public engine::Component {
    BRAZIER_COMPONENT(OrbElementEffector)
public:
    OrbElement orbElement = OrbElement::Empty;
    bool destroyBullet = false;
    engine::EventList triggerEvent;

    void TriggerEnter(engine::GameObject* other);
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
