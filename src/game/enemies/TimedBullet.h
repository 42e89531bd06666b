// An enemy projectile that ends by itself: after `time` seconds it shows its end effect and goes.
#pragma once

#include "game/character/Bullet.h"

namespace game {

class TimedBullet : public Bullet {
public:
    float time = 5;
    void UpdateBullet() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
