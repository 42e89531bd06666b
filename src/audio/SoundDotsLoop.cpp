/*
 * Each frame counts dotDelay down and, once it falls below zero, plays the sound and reloads the
 * wait from dotTime; muting freezes the countdown.
 */
#include "audio/SoundDotsLoop.h"

#include "audio/SoundObject.h"
#include "engine/Time.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(SoundDotsLoop)

void SoundDotsLoop::Describe(engine::Describer& d) {
    d.Field("singletonTag", singletonTag);
    d.Field("isMuted", isMuted);
    d.Field("dotTime", dotTime);
    d.Field("dotDelay", dotDelay);
    d.Field("useDotsLimit", useDotsLimit);
    d.Field("dotsLimit", dotsLimit);
}

void SoundDotsLoop::Update() {
    if (isMuted) return;
    dotDelay -= engine::Time::deltaTime;
    if (dotDelay >= 0) return;
    SoundObject::SingletonPlay(singletonTag, transform()->position());
    // At most one blip sounds per frame, and the next wait starts from full dotTime.
    dotDelay = dotTime;
    // The limit counts blips, so a limit of n sounds n + 1 times.
    if (useDotsLimit && --dotsLimit < 0) isMuted = true;
}

}  // namespace game
