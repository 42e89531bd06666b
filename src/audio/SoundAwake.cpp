/*
 * A delayed sound reads the position when it fires, not at Start, so an object that moved
 * meanwhile is heard where it then stands.
 */
#include "audio/SoundAwake.h"

#include "audio/SoundObject.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(SoundAwake)

void SoundAwake::Describe(engine::Describer& d) {
    d.Field("singletonTag", singletonTag);
    d.Field("delay", delay);
}

void SoundAwake::Start() {
    if (delay > 0) Invoke([this] { PlayHere(); }, delay);
    else PlayHere();
}

void SoundAwake::PlayHere() { SoundObject::SingletonPlay(singletonTag, transform()->position()); }

}  // namespace game
