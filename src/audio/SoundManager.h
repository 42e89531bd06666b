// The sound and music switches, and the parent of the shared sources of tagged emitters.
#pragma once

#include "engine/Describe.h"
#include "engine/audio/AudioCurve.h"

namespace game {

class SoundManager : public engine::Component {
    BRAZIER_COMPONENT(SoundManager)
public:
    static inline engine::Ref<SoundManager> soundManager;
    static inline bool isSound = true;
    static inline bool isMusic = true;

    engine::AudioCurve defaultRolloff = engine::AudioCurve::LinearFade();
    float defaultSpatialBlend = 1;  // authored; nothing reads it

    static bool isSoundEnabled() { return isSound; }
    static void SetSoundEnabled(bool on) { isSound = on; }
    static bool isMusicEnabled() { return isMusic; }
    static void SetMusicEnabled(bool on) { isMusic = on; }
    static float soundVolume() { return isSound ? 1.0f : 0.0f; }
    static float musicVolume() { return isMusic ? 1.0f : 0.0f; }

    void Describe(engine::Describer& d) override;
    void Awake() override;
};

}  // namespace game
