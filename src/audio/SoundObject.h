// A positional sound emitter. Until the audio system lands this only keeps the state its callers set,
// so that world objects can already drive it; it makes no sound.
#pragma once

#include <string>

#include "engine/Describe.h"

namespace game {

class SoundObject : public engine::Component {
    BRAZIER_COMPONENT(SoundObject)
public:
    // Fades the emitter to silence while set.
    bool isLerpMuteEnabled = false;
    int playCount = 0;

    void Play() { ++playCount; }
    void Describe(engine::Describer& d) override { d.Field("isLerpMuteEnabled", isLerpMuteEnabled); }

    // One-shot named sound at a position. Remembers the last request (no sound yet).
    static void SingletonPlay(const std::string& name, engine::Vector3 position) {
        lastSingletonName = name;
        lastSingletonPosition = position;
        ++singletonCount;
    }
    static inline std::string lastSingletonName;
    static inline engine::Vector3 lastSingletonPosition;
    static inline int singletonCount = 0;
};

}  // namespace game
