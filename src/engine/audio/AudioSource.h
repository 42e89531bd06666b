// A playing point of sound: one clip voice (Play/Stop/Pause) plus fire-and-forget one-shots.
//
// The play clock advances once per frame on unscaled time, with or without a sound device, so play state,
// position and the end of a clip are the same in headless runs, tests and a window. The gain is computed here,
// not by the device: volume x the roll-off at the 3D distance to the listener, blended by spatialBlend.
#pragma once

#include <vector>

#include "engine/Enum.h"
#include "engine/GameObject.h"
#include "engine/Describe.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCurve.h"

namespace engine {

namespace detail {
class AudioBackend;
}

// Linear: full volume up to minDistance, falling in a straight line to silence at maxDistance.
// Custom: customRolloffCurve evaluated at distance / maxDistance.
enum class AudioRolloffMode { Linear = 0, Custom = 1 };

template <>
struct EnumTraits<AudioRolloffMode> {
    static constexpr EnumEntry<AudioRolloffMode> entries[] = {{AudioRolloffMode::Linear, "Linear"},
                                                              {AudioRolloffMode::Custom, "Custom"}};
};

class AudioSource final : public Component {
    BRAZIER_COMPONENT(AudioSource)
public:
    AudioClipRef clip;
    float volume = 1;        // the mixer clamps the final gain to [0, 1]
    float pitch = 1;         // playback rate; 0 stalls, negative counts as 0
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float spatialBlend = 0;  // 0: heard the same everywhere, 1: fully positional
    AudioRolloffMode rolloffMode = AudioRolloffMode::Linear;
    AudioCurve customRolloffCurve = AudioCurve::LinearFade();
    float minDistance = 1;
    float maxDistance = 500;
    // Authored for completeness; the mixer has neither reverb zones nor Doppler shift.
    float reverbZoneMix = 1;
    float dopplerLevel = 1;

    // Starts the clip from its beginning (a playing clip restarts).
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once on its own voice, beside whatever the source plays; Stop ends it too.
    void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);

    // True while the clip or a one-shot plays (not while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Play position of the clip in seconds; 0 when stopped.
    float time() const { return hasVoice_ ? main_.position : 0.0f; }
    void SetTime(float seconds);

    // The roll-off factor at a distance, by rolloffMode.
    float RolloffAt(float distance) const;
    // The gain this source gets for a listener at that world position (before mute).
    float GainAt(Vector3 listenerPosition) const;
    static float LinearRolloff(float distance, float minDistance, float maxDistance);

    ~AudioSource() override;
    void Describe(Describer& d) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class detail::AudioBackend;
    struct Voice {
        AudioClipPtr clip;
        float position = 0;    // seconds
        float volumeScale = 1;
        bool loop = false;
        bool started = false;  // handed to the device
        unsigned device = 0;   // the device voice, 0 when none
        // What the device voice was last told, so that only changes are sent.
        bool devicePaused = true;
        bool sentLoop = false;
        float sentGain = -1, sentPitch = -1, sentPan = 2;
    };
    Voice main_;
    bool hasVoice_ = false;  // the clip voice is playing or paused
    bool paused_ = false;
    std::vector<Voice> oneShots_;
    bool attached_ = false;
};

}  // namespace engine
