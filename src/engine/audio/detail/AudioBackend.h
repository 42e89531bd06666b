// Engine-private: the mixer between AudioSource components and OpenAL. It keeps the list of live sources,
// advances their play clocks once per frame (LateUpdate, unscaled time) and hands gains, pitches and pans to
// the device's voices.
#pragma once

#include <vector>

#include "engine/Engine.h"

namespace engine {
class AudioClip;
class AudioSource;

namespace detail {

class AudioBackend final : public Subsystem {
public:
    static AudioBackend& Get();

    void Attach(AudioSource* s);
    void Detach(AudioSource* s);
    // Stops the device voices of a source at once: the clip voice, and the one-shots too when asked.
    void StopVoices(AudioSource* s, bool oneShotsToo);
    // The device is closing: every voice handle is void; playing sources restart on the next device.
    void ForgetDeviceVoices();
    // A clip is going away: its device buffer goes too.
    static void ReleaseClip(const AudioClip* clip);

    void LateUpdate() override;
    int Order() const override { return 100; }  // after the camera has moved the listener

    // Runs the mixer step with an explicit frame time (benchmarks and tests).
    void Mix(float dt);
    std::size_t SourceCount() const { return sources_.size(); }

private:
    AudioBackend() = default;
    std::vector<AudioSource*> sources_;
    bool registered_ = false;
    bool triedDefault_ = false;
};

}  // namespace detail
}  // namespace engine
