// One whole level generation at Legendary: steps 0 to 7 back to back, the frame waits between them left out.
#include <benchmark/benchmark.h>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "game/character/Character.h"
#include "game/character/InventoryManager.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"

namespace {

// Times level generation by calling the generator's steps directly instead of letting frames drive
// them. Each iteration rebuilds the world with the clock paused, then times placing the rooms and
// the steps that follow. One benchmark assembles a small game by hand from fixture templates, the
// other loads the real scene; both share the later steps, so they differ in content and not in
// procedure.
game::LevelGenerator* MakeGame() {
    using engine::GameObject;
    GameObject::Create("Rules")->AddComponent<game::GameRules>();
    GameObject::Create("Knight")->AddComponent<game::Character>();
    auto* inv = GameObject::Create("Inventory")->AddComponent<game::InventoryManager>();
    game::ItemData potion;
    potion.itemID = game::ItemID::HeartPotion;
    potion.itemPreff = "props/Potion";
    inv->items.push_back(potion);
    auto* g = GameObject::Create("Generator")->AddComponent<game::LevelGenerator>();
    g->startBoxiesBase = {"rooms/StartA", "rooms/StartB", "rooms/StartWell"};
    g->middleBoxiesBase = {"rooms/MiddleH", "rooms/MiddleV"};
    g->endBoxiesBase = {"rooms/EndH"};
    g->containers = {"props/Chest"};
    g->merchantPreff = "props/Merchant";
    g->heartWellPreff = "props/HeartWell";
    g->groundTraps = {"props/GroundTrap"};
    g->groundEnemies = {"props/GroundEnemy", "props/GroundEnemy"};
    g->flyingEnemies = {"props/FlyingEnemy"};
    return g;
}

// Steps 1 to 7 once the rooms are placed, back to back.
void RunStepsAfterPlacing(game::LevelGenerator* g) {
    // Needs the rooms that SetUpAndPlaceRooms put down, so call this only after it returned true.
    g->PlaceNestedLocations();
    g->FillGeneratorPoints(g->fillDifficulty);
    for (auto& box : g->levelBoxes)
        if (box) g->StartRoutine(box->Generate(g->fillDifficulty));
    g->CallOnGenerate();
    g->FinishLevel();
    benchmark::DoNotOptimize(g->isGenerated);
}

void BM_GenerateLegendaryLevel(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/level");
    // Templates and room facts cached under another asset root could answer to the same names
    // here. Clearing once before the loop, not in it, lets later iterations reuse what the first
    // one loaded.
    engine::Templates::ClearCache();
    game::LevelGenerator::ClearRoomInfoCache();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine::Get().Reset();
        engine::SettingsStore::Get().DeleteAll();
        // Set after the wipe and before the components exist, so the generator finds level 40 when
        // its setup runs.
        game::Profiler::SetCharacterInt("LevelID", 40);
        game::LevelGenerator* g = MakeGame();
        state.ResumeTiming();

        if (!g->SetUpAndPlaceRooms()) state.SkipWithError("generation stopped");
        RunStepsAfterPlacing(g);
    }
    // The difficulty is static and outlives the loop, so this checks that level 40 really led to
    // Legendary; otherwise the time would stand under the wrong name.
    if (game::LevelGenerator::difficulty != game::GeneratorDifficulty::Legendary)
        state.SkipWithError("not a Legendary level");
    engine::Engine::Get().Reset();
    engine::Assets::SetRoot("");
    engine::Log::SetStderr(true);
}
BENCHMARK(BM_GenerateLegendaryLevel)->Unit(benchmark::kMicrosecond);

// The same with the shipped "Game" scene and its Tiled rooms.
void BM_GenerateLegendaryLevelRealRooms(benchmark::State& state) {
    engine::Log::SetStderr(false);
    engine::Assets::SetRoot("");
    engine::Templates::ClearCache();
    game::LevelGenerator::ClearRoomInfoCache();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine::Get().Reset();
        engine::SettingsStore::Get().DeleteAll();
        game::Profiler::SetCharacterInt("LevelID", 40);
        engine::GameObject::Create("Rules")->AddComponent<game::GameRules>();
        engine::SceneManager::Get().LoadScene("Game");
        // Carries out the requested load at once, so the generator can be found on the next line
        // without running an engine frame first.
        engine::SceneManager::Get().Update();
        game::LevelGenerator* g = engine::FindObjectOfType<game::LevelGenerator>();
        state.ResumeTiming();
        // The null test comes first, so a scene without a generator ends the run with an error
        // instead of a crash.
        if (!g || !g->SetUpAndPlaceRooms()) {
            state.SkipWithError("generation stopped");
            break;
        }
        RunStepsAfterPlacing(g);
    }
    engine::Engine::Get().Reset();
    engine::Log::SetStderr(true);
}
BENCHMARK(BM_GenerateLegendaryLevelRealRooms)->Unit(benchmark::kMicrosecond);

}  // namespace
