/*
 * Runs down a projectile's life, handing each step to Bullet until the time is up.
 */
#include "game/enemies/TimedBullet.h"

#include "engine/Time.h"

namespace game {

void TimedBullet::Describe(engine::Describer& d) {
    Bullet::Describe(d);
    d.Field("time", time);
}

void TimedBullet::UpdateBullet() {
    time -= engine::Time::deltaTime;
    if (time > 0) {
        Bullet::UpdateBullet();
        return;
    }
    // A bullet already due for destruction gets no further end effect.
    if (!gameObject()->IsDestroyRequested()) SpawnDestroyEffect();
    engine::Destroy(gameObject());
}

}  // namespace game
