// The blade a knife becomes at the king's orb: it pierces, hitting each object once for 10, and stops only at
// walls and at boss parts marked with an ExcaliburBlocker.
#pragma once

#include <vector>

#include "game/character/Bullet.h"

namespace game {

class CharacterExcalibur : public Bullet {
    BRAZIER_COMPONENT(CharacterExcalibur)
public:
    static constexpr int kDamage = 10;
    engine::Ref<engine::GameObject> blinks;  // the flicker laid over the blade
    float blinksTime = 0.5f;
    std::vector<engine::Ref<engine::GameObject>> gameObjects;  // already hit

    void UpdateBullet() override;
    void OnTrigger(engine::GameObject* other) override;
    void SpawnDestroyEffect() override;
    void Describe(engine::Describer& d) override;

private:
    bool AlreadyHit(engine::GameObject* other) const;
};

// Marks a boss part that stops the Excalibur.
class ExcaliburBlocker : public engine::Component {
    BRAZIER_COMPONENT(ExcaliburBlocker)
};

}  // namespace game
