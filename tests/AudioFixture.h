// Tests that listen: a loopback device renders the mix in step with the frames, into memory.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "EngineFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace testutil {

inline constexpr int kRate = 44100;

// Stereo interleaved samples and what the tests measure on them.
struct Mix {
    std::vector<float> samples;
    int frames() const { return static_cast<int>(samples.size() / 2); }
    float Peak(int channel = -1) const {
        float m = 0;
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (channel < 0 || static_cast<int>(i % 2) == channel) m = std::max(m, std::fabs(samples[i]));
        return m;
    }
    float Rms(int from = 0, int to = -1, int channel = 0) const {
        if (to < 0) to = frames();
        double s = 0;
        for (int i = from; i < to; ++i) s += samples[2 * i + channel] * samples[2 * i + channel];
        return to > from ? static_cast<float>(std::sqrt(s / (to - from))) : 0.0f;
    }
    // First and last frame louder than `threshold` on either channel; -1 when there is none.
    int FirstLoud(float threshold) const {
        for (int i = 0; i < frames(); ++i)
            if (std::fabs(samples[2 * i]) > threshold || std::fabs(samples[2 * i + 1]) > threshold) return i;
        return -1;
    }
    int LastLoud(float threshold) const {
        for (int i = frames() - 1; i >= 0; --i)
            if (std::fabs(samples[2 * i]) > threshold || std::fabs(samples[2 * i + 1]) > threshold) return i;
        return -1;
    }
    // Frequency from upward zero crossings of the left channel over [from, to).
    float Frequency(int from, int to) const {
        int crossings = 0, first = -1, last = -1;
        for (int i = std::max(from, 1); i < to; ++i)
            if (samples[2 * (i - 1)] < 0 && samples[2 * i] >= 0) {
                ++crossings;
                if (first < 0) first = i;
                last = i;
            }
        return crossings > 1 ? static_cast<float>(crossings - 1) * kRate / (last - first) : 0.0f;
    }
};

class LoopbackTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(engine::AudioDevice::OpenLoopback(kRate));
    }
    void TearDown() override {
        engine::AudioDevice::Close();
        EngineTest::TearDown();
    }
    // Runs `n` frames of 1/60 s and renders the sound of each right after it.
    static Mix Play(int n) {
        Mix m;
        for (int i = 0; i < n; ++i) {
            engine::Engine::Get().Frame(1.0f / 60.0f);
            auto chunk = engine::AudioDevice::Render(kRate / 60);
            m.samples.insert(m.samples.end(), chunk.begin(), chunk.end());
        }
        return m;
    }
};

// A clip made in code: a sine of `freq` Hz, `seconds` long.
inline engine::AudioClipPtr SineClip(const char* name, float freq, float seconds, float amplitude = 0.5f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = amplitude * std::sin(6.2831853f * freq * i / kRate);
    return std::make_shared<engine::AudioClip>(name, 1, kRate, std::move(s));
}

}  // namespace testutil
