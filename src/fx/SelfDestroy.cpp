/*
 * Counts a delay down each frame and destroys the object once it drops below zero. RestartTime
 * refills the delay, so an effect that keeps being restarted lives on.
 */
#include "fx/SelfDestroy.h"

#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(SelfDestroy)

void SelfDestroy::Describe(engine::Describer& d) {
    d.Field("time", time);
    d.Field("dontRefreshTime", dontRefreshTime);
    d.Field("particlesControll", particlesControll);
}

void SelfDestroy::LoopParticles(bool loop, bool play) {
    if (!particlesControll) return;
    for (engine::ParticleSystem* p : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
        p->looping = loop;
        if (play) p->Play();
    }
}

void SelfDestroy::Start() {
    delay_ = time;
    LoopParticles(delay_ > 0.25f, true);
}

void SelfDestroy::Update() {
    delay_ -= engine::Time::deltaTime;
    // With a time of 1, Start turns looping on and the first update turns it off again.
    LoopParticles(delay_ > 1, false);
    if (delay_ < 0) engine::Destroy(gameObject());
}

void SelfDestroy::RestartTime() {
    if (dontRefreshTime) return;
    delay_ = time;
    LoopParticles(delay_ > 0.25f, true);
}

}  // namespace game
