// An orb lying in the level: the knight takes it when he has no orb of its element yet.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"

namespace game {

class OrbItem : public engine::Component {
    BRAZIER_COMPONENT(OrbItem)
public:
    OrbElement orbElement = OrbElement::Fire;
    engine::TemplateRef debris;

    // The touching object; a pickup gives once however many contacts arrive.
    void CharacterTouch(engine::GameObject* other);
    void OnTriggerEnter2D(engine::Collider2D* collider) override;
    void Describe(engine::Describer& d) override;

private:
    bool taken_ = false;
};

}  // namespace game
