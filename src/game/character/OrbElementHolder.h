// An orb circling the knight (or burning on a brazier or torch): knives that fly through it take its element.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

class OrbElementHolder : public engine::Component {
    BRAZIER_COMPONENT(OrbElementHolder)
public:
    OrbElement orbElement = OrbElement::Empty;
    // A storm orb with this set also makes knives leave a storm area.
    bool isSpawnStormArea = false;

    // A collider entered the orb: only thrown knives count (the trigger hook forwards here).
    void TriggerEnter(engine::GameObject* other);
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
