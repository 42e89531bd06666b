// A signal through a chain of 50 elements, each pressing the next one, all inside one call.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/world/PressurePlates.h"

namespace {

void BM_SignalChain50(benchmark::State& state) {
    engine::Engine::Get().Reset();
    std::vector<game::PressurePlate*> chain;
    for (int i = 0; i < 50; ++i)
        chain.push_back(engine::GameObject::Create("Plate")->AddComponent<game::PressurePlate>());
    // The bound makes 49 links, from plate 0 to plate 49; the last plate has no successor, so the
    // listener below hangs on its event.
    for (int i = 0; i + 1 < 50; ++i)
        chain[i]->plateEvent.AddCall(chain[i + 1], "OnToggle", engine::EventArg::Bool(true));
    int reached = 0;
    chain.back()->plateEvent.AddListener([&] { ++reached; });
    for (auto _ : state) chain.front()->OnToggle(true);
    // Each pass must reach the last plate exactly once, so a dropped or doubled call makes the
    // counts differ.
    if (reached != static_cast<int>(state.iterations())) state.SkipWithError("the chain did not reach its end");
    state.SetItemsProcessed(state.iterations() * 50);
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_SignalChain50);

}  // namespace
