// Frame costs of the engine core, headless.
#include <benchmark/benchmark.h>

#include "engine/Describe.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

// Times frames of an empty world and of one with a thousand Tickers, each costing an Update call
// per frame plus a routine, begun in Start, that wakes about every third frame (0.05 s at 1/60 s
// steps).
class Ticker : public engine::Component {
    BRAZIER_COMPONENT(Ticker)
public:
    int ticks = 0;
    float acc = 0;
    void Update() override { ++ticks; }
    void Start() override { StartRoutine(Loop()); }
    engine::Routine Loop() {
        for (;;) {
            acc += 1;
            co_await engine::WaitForSeconds(0.05f);
        }
    }
};

void EmptyHeadlessFrame(benchmark::State& state) {
    engine::Engine::Get().Reset();
    for (auto _ : state) engine::Engine::Get().Frame(1.0f / 60.0f);
    engine::Engine::Get().Reset();
}
BENCHMARK(EmptyHeadlessFrame);

void FrameWithThousandObjects(benchmark::State& state) {
    engine::Engine::Get().Reset();
    for (int i = 0; i < 1000; ++i) engine::GameObject::Create("T" + std::to_string(i))->AddComponent<Ticker>();
    // Runs untimed, so the thousand Start calls and first routine steps stay out of the measured
    // frames.
    engine::Engine::Get().Frame(1.0f / 60.0f);  // Start everything
    for (auto _ : state) engine::Engine::Get().Frame(1.0f / 60.0f);
    engine::Engine::Get().Reset();
}
BENCHMARK(FrameWithThousandObjects);

}  // namespace
