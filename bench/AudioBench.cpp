// A frame with 200 live sound objects: each emitter places its source, fades and gates its volume, and the
// mixer hands 200 voices their gains, pitches and pans. Measured without a device (headless), with the
// loopback device (the OpenAL calls of a real run), and the device's own mix of one frame of those voices.
#include <benchmark/benchmark.h>

#include <cmath>

#include "audio/SoundListener.h"
#include "audio/SoundManager.h"
#include "audio/SoundObject.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"

namespace {

using engine::GameObject;

void Build200() {
    engine::Engine::Get().Reset();
    GameObject::Create("SoundManager")->AddComponent<game::SoundManager>();
    GameObject* l = GameObject::Create("SoundListener");
    GameObject* ear = GameObject::Create("Ear", l->transform());
    ear->AddComponent<engine::AudioListener>();
    l->SetActive(false);
    l->AddComponent<game::SoundListener>()->listenerObject = ear;
    l->SetActive(true);
    std::vector<float> tone(44100);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(6.2831853f * 300 * i / 44100);
    auto clip = std::make_shared<engine::AudioClip>("bench/tone", 1, 44100, std::move(tone));
    const game::SoundPositionDependence modes[] = {game::SoundPositionDependence::Point,
                                                   game::SoundPositionDependence::Child,
                                                   game::SoundPositionDependence::Listener,
                                                   game::SoundPositionDependence::Existance};
    GameObject* watched = GameObject::Create("Watched");
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Emitter");
        go->transform()->SetPosition({static_cast<float>(i % 40) - 20, static_cast<float>(i / 40), 0});
        go->SetActive(false);
        auto* s = go->AddComponent<game::SoundObject>();
        s->audioClip = engine::AudioClipRef(clip);
        s->isLooped = true;
        s->isCreateOnEnable = true;
        s->isPlayOnCreate = true;
        s->lerpMuteSpeed = 1;
        s->positionDependence = modes[i % 4];
        s->pointOfSound = {static_cast<float>(i % 13), 1};
        s->existanceObjectXSound = watched;
        go->SetActive(true);
    }
    engine::Engine::Get().Frame(1.0f / 60.0f);
}

void SoundFrame200Headless(benchmark::State& state) {
    engine::Log::SetStderr(false);
    Build200();
    for (auto _ : state) engine::Engine::Get().Frame(1.0f / 60.0f);
    engine::Engine::Get().Reset();
    engine::Log::SetStderr(true);
}
BENCHMARK(SoundFrame200Headless)->Unit(benchmark::kMicrosecond);

void SoundFrame200Loopback(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::AudioDevice::OpenLoopback(44100);
    Build200();
    for (auto _ : state) {
        engine::Engine::Get().Frame(1.0f / 60.0f);
        // Keep the device's voices moving as a real output would, outside the measured time.
        state.PauseTiming();
        benchmark::DoNotOptimize(engine::AudioDevice::Render(735));
        state.ResumeTiming();
    }
    state.counters["voices"] = engine::AudioDevice::ActiveVoices();
    engine::Engine::Get().Reset();
    engine::AudioDevice::Close();
    engine::Log::SetStderr(true);
}
BENCHMARK(SoundFrame200Loopback)->Unit(benchmark::kMicrosecond);

// What the device's mixing thread spends on one 1/60 s of those 200 voices.
void SoundMix200OneFrame(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::AudioDevice::OpenLoopback(44100);
    Build200();
    for (auto _ : state) benchmark::DoNotOptimize(engine::AudioDevice::Render(735));
    engine::Engine::Get().Reset();
    engine::AudioDevice::Close();
    engine::Log::SetStderr(true);
}
BENCHMARK(SoundMix200OneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
