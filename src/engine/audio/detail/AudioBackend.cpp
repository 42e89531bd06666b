/*
 * Plays the sounds of attached AudioSource components through OpenAL, and keeps their clocks
 * running silently when no device is open. Once per frame Mix walks the attached sources, works
 * out gain and pan against the listener, brings the device voices into line, moves the play
 * positions on and retires voices that ran out. The mixer and the AudioDevice functions share one
 * DeviceState with the context, the voice pool and the converted clip buffers. A voice leaves the
 * free list for a source and comes back directly when stopped, or through the draining list when
 * its clip ends.
 */
#include "engine/audio/detail/AudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

// Everything tied to the one open device; a null context means that none is open. A voice in
// allVoices is either in freeVoices or counted in busyVoices. Close resets the whole struct, so no
// handle outlives its context.
struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int frequency = 0;
    int maxVoices = 0;
    int createdVoices = 0;
    std::vector<ALuint> freeVoices;
    std::vector<ALuint> allVoices;
    // Voices whose clip clock ran out; their tails finish on the device before the voice is reused.
    struct Draining {
        ALuint voice;
        AudioClipPtr clip;
    };
    std::vector<Draining> draining;
    std::unordered_map<const AudioClip*, ALuint> buffers;
    // Set for a loopback device only; Render returns nothing while it is null.
    LPALCRENDERSAMPLESSOFT render = nullptr;
    bool exhaustedLogged = false;
    int busyVoices = 0;
};

DeviceState& Dev() {
    static DeviceState d;
    return d;
}

bool HasDevice() { return Dev().context != nullptr; }

// Every context-creation attribute list ends with these: plenty of voices, plain stereo panning.
void AppendCommonAttributes(std::vector<ALCint>& attrs) {
    // The closing 0 ends the list for OpenAL, so attributes appended after this call would not be
    // read.
    attrs.insert(attrs.end(), {ALC_MONO_SOURCES, 255, ALC_STEREO_SOURCES, 16, ALC_HRTF_SOFT, ALC_FALSE, 0});
}

// Takes over `device`: on failure it is closed here, and the caller only has to return. The state
// is filled in once the context is current, which the al calls further down need.
bool StartContext(ALCdevice* device, const std::vector<ALCint>& attrs, bool loopback, int frequency) {
    DeviceState& d = Dev();
    ALCcontext* ctx = alcCreateContext(device, attrs.data());
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        Log::Error("[Audio] the sound device does not start a mixing context");
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(device);
        return false;
    }
    d.device = device;
    d.context = ctx;
    d.loopback = loopback;
    d.frequency = frequency;
    ALCint mono = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
    // The device may grant another number than was asked for; 64 stands in when it reports none.
    d.maxVoices = mono > 0 ? mono : 64;
    // The game computes every gain itself; the device only pans.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, std::clamp(AudioListener::volume, 0.0f, 1.0f));
    // OpenAL keeps an error until it is read. Clearing it here stops BufferOf from taking a
    // leftover error for its own failure.
    alGetError();
    return true;
}

// Gives the device buffer of a clip, made on first use and shared by later voices of that clip. A
// failure returns 0 and is not remembered, so the next start tries again. The map is keyed by
// address, so ReleaseClip has to drop the entry before another clip can live at the same address.
ALuint BufferOf(const AudioClip* clip) {
    DeviceState& d = Dev();
    if (auto it = d.buffers.find(clip); it != d.buffers.end()) return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    // 16-bit on the device halves its memory; the clip keeps the float original.
    const auto& src = clip->data();
    std::vector<int16_t> pcm(src.size());
    // Clamping comes before the conversion, so a loud sample clips instead of wrapping: 1.5
    // becomes 32767, while 0.5 gives 16383.5 and rounds to 16384.
    for (std::size_t i = 0; i < src.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(src[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    d.buffers.emplace(clip, buffer);
    return buffer;
}

// Finished tails give their voices back.
void SweepDraining() {
    DeviceState& d = Dev();
    for (std::size_t i = 0; i < d.draining.size();) {
        ALint state = 0;
        alGetSourcei(d.draining[i].voice, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            // The buffer is detached before the entry drops its clip pointer, because OpenAL
            // refuses to delete a buffer that a source still holds.
            alSourcei(d.draining[i].voice, AL_BUFFER, 0);
            d.freeVoices.push_back(d.draining[i].voice);
            // The last entry fills the gap, so `i` stays where it is and that entry is checked
            // next.
            d.draining[i] = d.draining.back();
            d.draining.pop_back();
            --d.busyVoices;
        } else {
            ++i;
        }
    }
}

// Reuses a free voice first and creates one only while the limit allows; 0 means the sound stays
// silent. A voice taken here must go back through ReleaseVoice or the draining list, or busyVoices
// stays too high.
ALuint TakeVoice() {
    DeviceState& d = Dev();
    ALuint v = 0;
    if (!d.freeVoices.empty()) {
        v = d.freeVoices.back();
        d.freeVoices.pop_back();
    } else if (d.createdVoices < d.maxVoices) {
        alGenSources(1, &v);
        if (alGetError() != AL_NO_ERROR) {
            v = 0;
            d.maxVoices = d.createdVoices;  // the device said no: stop asking
        } else {
            ++d.createdVoices;
            d.allVoices.push_back(v);
        }
    }
    if (!v) {
        if (!d.exhaustedLogged) Log::Warning("[Audio] every device voice is busy; further sounds play silently");
        d.exhaustedLogged = true;
        return 0;
    }
    ++d.busyVoices;
    // Positions count from the listener, so Mix can send a pan as a position without sending where
    // the listener is.
    alSourcei(v, AL_SOURCE_RELATIVE, AL_TRUE);
    return v;
}

// Cuts a voice off at once and frees it. A 0 handle or a closed device is accepted, so callers
// need not check. The stop comes first because OpenAL does not change the buffer of a playing
// source.
void ReleaseVoice(ALuint v) {
    if (!v || !HasDevice()) return;
    alSourceStop(v);
    alSourcei(v, AL_BUFFER, 0);
    Dev().freeVoices.push_back(v);
    --Dev().busyVoices;
}

}  // namespace

namespace detail {

AudioBackend& AudioBackend::Get() {
    static AudioBackend b;
    return b;
}

// The first source registers the mixer with the engine; attaching the same source twice keeps one
// entry. Mix iterates over sources_ directly, so neither Attach nor Detach may run from inside
// that loop.
void AudioBackend::Attach(AudioSource* s) {
    if (!registered_) {
        Engine::Get().AddSubsystem(this);
        registered_ = true;
    }
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioBackend::Detach(AudioSource* s) {
    StopVoices(s, true);
    std::erase(sources_, s);
}

// Clip and position stay as they are; with `started` cleared, the next Mix gives a voice that
// still has its clip a new device voice at that position.
void AudioBackend::StopVoices(AudioSource* s, bool oneShotsToo) {
    auto stop = [](AudioSource::Voice& v) {
        ReleaseVoice(v.device);
        v.device = 0;
        v.started = false;
    };
    stop(s->main_);
    if (oneShotsToo)
        for (auto& v : s->oneShots_) stop(v);
}

void AudioBackend::ReleaseClip(const AudioClip* clip) {
    DeviceState& d = Dev();
    auto it = d.buffers.find(clip);
    if (it == d.buffers.end()) return;
    // Without a device the buffer is already gone with its context, and only the map entry is left
    // to remove.
    if (HasDevice()) alDeleteBuffers(1, &it->second);
    d.buffers.erase(it);
}

// Only clears the handles and makes no OpenAL call; Close stops and deletes the voices itself
// through allVoices.
void AudioBackend::ForgetDeviceVoices() {
    for (AudioSource* s : sources_) {
        s->main_.device = 0;
        s->main_.started = false;
        for (auto& v : s->oneShots_) {
            v.device = 0;
            v.started = false;
        }
    }
}

void AudioBackend::LateUpdate() { Mix(Time::unscaledDeltaTime); }

void AudioBackend::Mix(float dt) {
    // The default device is tried once, so a machine without sound does not repeat the attempt and
    // its warning each frame.
    if (!HasDevice() && !triedDefault_ && !Application::isHeadless) {
        triedDefault_ = true;
        AudioDevice::OpenDefault();
    }
    const bool device = HasDevice();
    if (device) {
        const bool muted = AudioListener::muteWhenUnfocused && !Application::isFocused;
        alListenerf(AL_GAIN, muted ? 0.0f : std::clamp(AudioListener::volume, 0.0f, 1.0f));
        SweepDraining();
    }
    AudioListener* listener = AudioListener::current();
    const Vector3 ear = listener ? listener->transform()->position() : Vector3{};

    for (AudioSource* s : sources_) {
        if (!s->hasVoice_ && s->oneShots_.empty()) continue;
        // Written as !(pitch > 0) so that zero, negative and NaN pitches all count as stalled.
        const bool stalled = s->paused_ || !(s->pitch > 0);
        // Without a listener there is no distance to measure, so the plain volume applies.
        const float gain = s->mute ? 0.0f : listener ? s->GainAt(ear) : std::clamp(s->volume, 0.0f, 1.0f);
        // Pan by the sideways share of the direction to the source, softened so nothing sits in one ear only.
        float pan = 0;
        const float blend = std::clamp(s->spatialBlend, 0.0f, 1.0f);
        if (device && listener && blend > 0) {
            const Vector3 d = s->transform()->position() - ear;
            const float m = d.magnitude();
            // Example: a source at (3, 0, 4) from the ear is 5 away, so x / m is 0.6 and a full
            // blend gives a pan of 0.48. A source right at the ear stays centred, which also
            // avoids dividing by zero.
            if (m > 1e-4f) pan = std::clamp(d.x / m, -1.0f, 1.0f) * blend * 0.8f;
        }

        // Returns true when the voice has run out.
        auto advance = [&](AudioSource::Voice& v, float volumeScale) {
            if (!v.clip) return true;
            if (device) {
                if (!v.started) {
                    if (v.device) ReleaseVoice(v.device);
                    v.device = 0;
                    if (ALuint buffer = BufferOf(v.clip.get())) {
                        v.device = TakeVoice();
                        if (v.device) {
                            alSourcei(v.device, AL_BUFFER, static_cast<ALint>(buffer));
                            alSourcef(v.device, AL_SEC_OFFSET, v.position);
                            alSourcei(v.device, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
                            v.sentLoop = v.loop;
                            // Values that a real gain, pitch or pan cannot take, so the
                            // comparisons further down send all three the first time. Marking the
                            // voice paused makes the same pass start it.
                            v.sentGain = v.sentPitch = -1;
                            v.sentPan = 2;
                            v.devicePaused = true;
                        }
                    }
                    // Set even when no voice was free: the sound then runs out silently instead of
                    // asking again each frame.
                    v.started = true;
                }
                if (v.device) {
                    const float g = std::clamp(gain * volumeScale, 0.0f, 1.0f);
                    if (g != v.sentGain) alSourcef(v.device, AL_GAIN, v.sentGain = g);
                    // A stalled source may hold a pitch OpenAL does not accept, so the voice is
                    // paused and keeps its last good one.
                    if (!stalled && s->pitch != v.sentPitch) alSourcef(v.device, AL_PITCH, v.sentPitch = s->pitch);
                    if (v.loop != v.sentLoop) alSourcei(v.device, AL_LOOPING, (v.sentLoop = v.loop) ? AL_TRUE : AL_FALSE);
                    if (pan != v.sentPan) {
                        v.sentPan = pan;
                        // The point lies at distance 1 in front of the listener: a pan of 0.48
                        // gives z of about -0.88.
                        alSource3f(v.device, AL_POSITION, pan, 0, -std::sqrt(1 - pan * pan));
                    }
                    // The play state is ours to keep: asking the device would restart a clip it finished a
                    // moment before our clock did.
                    if (stalled && !v.devicePaused) {
                        alSourcePause(v.device);
                        v.devicePaused = true;
                    } else if (!stalled && v.devicePaused) {
                        alSourcePlay(v.device);
                        v.devicePaused = false;
                    }
                }
            }
            // The position is in clip seconds: at pitch 2 a clip of 1 second runs out after half a
            // second.
            if (!stalled) v.position += dt * s->pitch;
            const float len = v.clip->length();
            if (v.position < len) return false;
            if (v.loop && len > 0) {
                // Keeps the overshoot, so the clock stays in step with the looping device: 2.5 in
                // a clip of 2 seconds becomes 0.5.
                v.position = std::fmod(v.position, len);
                return false;
            }
            // The voice moves to the draining list with its clip pointer, and the handle is
            // cleared so that nothing releases it a second time.
            if (v.device) Dev().draining.push_back({v.device, v.clip});
            v.device = 0;
            return true;
        };

        if (s->hasVoice_) {
            // Copied each frame, so a change of the source's loop setting reaches a clip that is
            // already playing.
            s->main_.loop = s->loop;
            if (advance(s->main_, 1.0f)) {
                s->main_ = {};
                s->hasVoice_ = false;
                s->paused_ = false;
            }
        }
        for (std::size_t i = 0; i < s->oneShots_.size();) {
            if (advance(s->oneShots_[i], s->oneShots_[i].volumeScale)) {
                s->oneShots_.erase(s->oneShots_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        // An idle source drops its pause, so the next sound does not start out paused.
        if (!s->hasVoice_ && s->oneShots_.empty()) s->paused_ = false;
    }
    if (device) alGetError();
}

}  // namespace detail

// ---- the device

bool AudioDevice::OpenDefault() {
    Close();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warning("[Audio] no sound device; the game plays silently");
        return false;
    }
    std::vector<ALCint> attrs;
    AppendCommonAttributes(attrs);
    ALCint frequency = 0;
    // The rate is only known once the context runs, so 0 is passed here and the real value is
    // stored afterwards.
    if (!StartContext(device, attrs, false, 0)) return false;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    Dev().frequency = frequency;
    return true;
}

// The previous device is closed before anything is checked, so a failure leaves no device open.
// The two functions belong to an OpenAL extension and are looked up at run time.
bool AudioDevice::OpenLoopback(int frequency) {
    Close();
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) {
        Log::Error("[Audio] this OpenAL has no loopback device");
        return false;
    }
    ALCdevice* device = open(nullptr);
    if (!device) {
        Log::Error("[Audio] the loopback device does not open");
        return false;
    }
    if (frequency <= 0) frequency = 44100;
    // Stereo and float must match the buffer that Render allocates.
    std::vector<ALCint> attrs = {ALC_FREQUENCY,      frequency,     ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT};
    AppendCommonAttributes(attrs);
    if (!StartContext(device, attrs, true, frequency)) return false;
    Dev().render = render;
    return true;
}

// Order matters: voices let go of their buffers before the buffers are deleted, and the context
// stops being current before it is destroyed.
void AudioDevice::Close() {
    DeviceState& d = Dev();
    if (!d.context) return;
    detail::AudioBackend::Get().ForgetDeviceVoices();
    for (ALuint v : d.allVoices) {
        alSourceStop(v);
        alSourcei(v, AL_BUFFER, 0);
    }
    if (!d.allVoices.empty()) alDeleteSources(static_cast<ALsizei>(d.allVoices.size()), d.allVoices.data());
    for (auto& [clip, buffer] : d.buffers) alDeleteBuffers(1, &buffer);
    alGetError();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(d.context);
    alcCloseDevice(d.device);
    d = DeviceState{};
}

bool AudioDevice::IsOpen() { return HasDevice(); }
bool AudioDevice::IsLoopback() { return HasDevice() && Dev().loopback; }
int AudioDevice::Frequency() { return HasDevice() ? Dev().frequency : 0; }

// Returns interleaved stereo, two floats per frame, so 100 frames give 200 values. The result is
// empty unless a loopback device is open and `frames` is positive.
std::vector<float> AudioDevice::Render(int frames) {
    DeviceState& d = Dev();
    if (!d.context || !d.loopback || !d.render || frames <= 0) return {};
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    d.render(d.device, out.data(), frames);
    return out;
}

// Includes tails that are still draining, so it can exceed the number of sounds the sources hold.
int AudioDevice::ActiveVoices() { return HasDevice() ? Dev().busyVoices : 0; }

}  // namespace engine
