/*
 * Keeps a source's play state as plain records: Play, Stop and PlayOneShot fill or clear Voice
 * entries and flags, while the AudioBackend, a friend of the class, is told to attach, detach or
 * stop device voices. OnEnable attaches before it may call Play, and OnDisable stops before it
 * detaches. The gain functions only compute and change nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/detail/AudioBackend.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(AudioSource)

void AudioSource::Describe(Describer& d) {
    d.Field("clip", clip);
    d.Field("volume", volume);
    d.Field("pitch", pitch);
    d.Field("loop", loop);
    d.Field("mute", mute);
    d.Field("playOnAwake", playOnAwake);
    d.Field("spatialBlend", spatialBlend);
    d.Field("rolloffMode", rolloffMode);
    d.Field("customRolloffCurve", customRolloffCurve);
    d.Field("minDistance", minDistance);
    d.Field("maxDistance", maxDistance);
    d.Field("reverbZoneMix", reverbZoneMix);
    d.Field("dopplerLevel", dopplerLevel);
    d.Op("Play", &AudioSource::Play);
    d.Op("Stop", &AudioSource::Stop);
    d.Op("Pause", &AudioSource::Pause);
    d.Op("UnPause", &AudioSource::UnPause);
}

AudioSource::~AudioSource() {
    // Covers a source destroyed while still enabled; after OnDisable the flag is false and nothing
    // is detached twice.
    if (attached_) detail::AudioBackend::Get().Detach(this);
}

void AudioSource::OnEnable() {
    detail::AudioBackend::Get().Attach(this);
    attached_ = true;
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    detail::AudioBackend::Get().Detach(this);
    attached_ = false;
}

// Restarts the clip from a fresh Voice, position 0 and not yet started, and leaves running
// one-shots in the list. A missing or empty clip leaves the source without a clip voice.
void AudioSource::Play() {
    AudioClipPtr c = clip.Shared();
    detail::AudioBackend::Get().StopVoices(this, false);
    paused_ = false;
    if (!c || c->samples() == 0) {
        hasVoice_ = false;
        main_ = {};
        return;
    }
    main_ = Voice{};
    main_.clip = std::move(c);
    main_.loop = loop;
    hasVoice_ = true;
}

void AudioSource::Stop() {
    detail::AudioBackend::Get().StopVoices(this, true);
    oneShots_.clear();
    main_ = {};
    hasVoice_ = false;
    paused_ = false;
}

void AudioSource::Pause() {
    // Pausing an idle source is ignored, so it does not count as paused.
    if (!hasVoice_ && oneShots_.empty()) return;
    paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
    AudioClipPtr c = oneShot.Shared();
    if (!c || c->samples() == 0) return;
    Voice v;
    v.clip = std::move(c);
    v.volumeScale = std::max(0.0f, volumeScale);
    oneShots_.push_back(std::move(v));
}

bool AudioSource::isPlaying() const { return !paused_ && (hasVoice_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
    if (!hasVoice_ || !main_.clip) return;
    const float len = main_.clip->length();
    main_.position = std::clamp(seconds, 0.0f, std::max(0.0f, len - 1e-6f));
    main_.started = false;  // the device voice is restarted at the new offset
}

float AudioSource::LinearRolloff(float distance, float minD, float maxD) {
    if (distance <= minD) return 1;
    // Past minD with maxD no larger there is no slope to compute, so the result is silence and the
    // division below never sees zero.
    if (distance >= maxD || maxD <= minD) return 0;
    // With minD 1 and maxD 5, distance 2 gives (5 - 2) / 4 = 0.75.
    return (maxD - distance) / (maxD - minD);
}

float AudioSource::RolloffAt(float distance) const {
    if (rolloffMode == AudioRolloffMode::Custom) {
        // Without a positive maxDistance the curve is read at 1, its far end.
        const float t = maxDistance > 0 ? distance / maxDistance : 1.0f;
        return std::clamp(customRolloffCurve.Evaluate(t), 0.0f, 1.0f);
    }
    return LinearRolloff(distance, minDistance, maxDistance);
}

float AudioSource::GainAt(Vector3 listenerPosition) const {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    float g = std::max(0.0f, volume);
    if (blend > 0) {
        const float d = Vector3::Distance(transform()->position(), listenerPosition);
        // Blend 0.5 with a roll-off of 0.2 gives 0.5 + 0.1 = 0.6 of the volume.
        g *= (1 - blend) + blend * RolloffAt(d);
    }
    return std::clamp(g, 0.0f, 1.0f);
}

}  // namespace engine
