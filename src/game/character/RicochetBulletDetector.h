// Plays a bounce sound whenever its body hits something solid; the bounce itself is the body's material.
#pragma once

#include "audio/SoundObject.h"
#include "engine/Describe.h"

namespace game {

class RicochetBulletDetector : public engine::Component {
    BRAZIER_COMPONENT(RicochetBulletDetector)
public:
    engine::Ref<SoundObject> ricochetSound;

    void OnCollisionEnter2D(const engine::Collision2D&) override {
        if (SoundObject* s = ricochetSound.get()) s->Play();
    }
    void Describe(engine::Describer& d) override { d.Field("ricochetSound", ricochetSound); }
};

}  // namespace game
