// A piece of a worm's body. It has no hearts of its own: a hit on it is a hit on the worm.
#pragma once

#include "engine/Describe.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class Worm;

class Segment : public engine::Component {
    BRAZIER_COMPONENT(Segment)
public:
    engine::Ref<Worm> parentWorm;
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::SpriteRenderer> damageBlinks;  // the white copy shown while hit
    float damagedTime = 0;                              // copied from the worm every frame

    virtual void TakeDamage(int damage, engine::Vector3 position);
    // The hit look of a segment is the worm's shared flash; nothing of its own.
    void ShowDamaged() {}
    void Update() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
