// The figures the game's speed goals are set in, in one run:
//   LegendaryLevelHeadlessFrame   one frame of a generated Legendary level, nothing drawn (goal <= 0.5 ms)
//   LegendaryLevelRenderedFrame   the same frame drawn by the 1280x720 software renderer, HUD and all (<= 4 ms)
//   GenerateLevelCold             the first level of a process: nothing parsed or cached yet (<= 20 ms)
//   GenerateLevelWarm             a later level (<= 2 ms)
// The level is the shipped "Game" scene with its Tiled rooms at level 40; the knight walks back and forth.
// The boot to an interactive menu is measured by BootBench.cpp.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "Boons.h"

#include "engine/Assets.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kLevel = 40;

void Quiet() {
    engine::Log::SetStderr(false);
    engine::Assets::SetRoot("");
    engine::Assets::SetOverlay("");
}

void TearDown() {
    engine::Input::Reset();
    engine::Engine::Get().SetDrawFilter({});
    engine::Engine::Get().Reset();
    if (engine::Display::IsOpen()) engine::Display::Close();
    engine::Log::SetStderr(true);
}

// Loads "Game" and lets its generator make the level from the stored run; false when it did not.
bool LoadLevel(bool display) {
    Quiet();
    engine::Engine::Get().Reset();
    engine::Physics2D::ResetSettings();
    if (display) engine::Display::Open(true, 1280, 720, "bench");
    engine::SettingsStore::Get().DeleteAll();
    game::Profiler::SetCharacterInt("LevelID", kLevel);
    engine::SceneManager::Get().LoadScene("Game");
    engine::Engine::Get().Frame(kDt);
    // The rules object is there for the level's lookups, but never starts the boot's move to the menu.
    engine::GameObject::Create("Rules")->AddComponent<game::GameRules>()->SetEnabled(false);
    game::LevelGenerator* g = game::LevelGenerator::currentLevel.get();
    if (!g) return false;
    game::LevelGenerator::GenerateLevel();
    for (int i = 0; i < 120 && !g->isGenerated; ++i) {
        engine::Engine::Get().Frame(kDt);
        benchboons::Decline();
    }
    if (!g->isGenerated || !game::Character::active) return false;
    return game::LevelGenerator::difficulty == game::GeneratorDifficulty::Legendary;
}

// Walks right for two seconds, then left for two.
struct Walker {
    int frame = 0;
    void Step() {
        bool right = (frame++ / 120) % 2 == 0;
        engine::Input::SetKey(engine::Key::D, right);
        engine::Input::SetKey(engine::Key::A, !right);
    }
};

void MeasureFrames(benchmark::State& state, bool display) {
    if (!LoadLevel(display)) {
        state.SkipWithError("no Legendary level was generated");
        TearDown();
        return;
    }
    // Headless, the program draws no frame nobody asked to see.
    if (!display) engine::Engine::Get().SetDrawFilter([] { return false; });
    Walker walker;
    // Five seconds in: the level's title (about 3.7 s, a dimmed screen) has come and gone.
    for (int i = 0; i < 300; ++i) {
        walker.Step();
        engine::Engine::Get().Frame(kDt);
        benchboons::Decline();
    }
    for (auto _ : state) {
        walker.Step();
        engine::Engine::Get().Frame(kDt);
        if (display) {
            // The software renderer draws as it goes; reading a pixel makes sure the frame is complete.
            SDL_Rect r{0, 0, 1, 1};
            uint32_t px;
            SDL_RenderReadPixels(engine::Display::Renderer(), &r, SDL_PIXELFORMAT_RGBA32, &px, 4);
            benchmark::DoNotOptimize(px);
        }
    }
    if (display) state.counters["renderers"] = engine::RenderSystem::Get().renderersDrawn;
    TearDown();
}

void LegendaryLevelHeadlessFrame(benchmark::State& state) { MeasureFrames(state, false); }
BENCHMARK(LegendaryLevelHeadlessFrame)->Unit(benchmark::kMicrosecond);

void LegendaryLevelRenderedFrame(benchmark::State& state) { MeasureFrames(state, true); }
BENCHMARK(LegendaryLevelRenderedFrame)->Unit(benchmark::kMillisecond);

// Steps 0 to 7 of a generation back to back; false when it stopped.
bool GenerateSteps(game::LevelGenerator* g) {
    if (!g || !g->SetUpAndPlaceRooms()) return false;
    g->PlaceNestedLocations();
    g->FillGeneratorPoints(g->fillDifficulty);
    for (auto& box : g->levelBoxes)
        if (box) g->StartRoutine(box->Generate(g->fillDifficulty));
    g->CallOnGenerate();
    g->FinishLevel();
    return g->isGenerated;
}

// The generation alone (steps 0 to 7 back to back, the frame waits between them left out), from a loaded
// "Game" scene; `cold` forgets every parsed template and room first, as a new process has them.
void Generate(benchmark::State& state, bool cold) {
    Quiet();
    engine::Templates::ClearCache();
    game::LevelGenerator::ClearRoomInfoCache();
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Engine::Get().Reset();
        engine::SettingsStore::Get().DeleteAll();
        game::Profiler::SetCharacterInt("LevelID", kLevel);
        engine::GameObject::Create("Rules")->AddComponent<game::GameRules>();
        engine::SceneManager::Get().LoadScene("Game");
        engine::SceneManager::Get().Update();
        game::LevelGenerator* g = engine::FindObjectOfType<game::LevelGenerator>();
        if (cold) {
            // What a new process has once the scene is up: no room and no prop template parsed yet.
            engine::Templates::ClearCache();
            game::LevelGenerator::ClearRoomInfoCache();
        } else if (first) {
            // One whole generation beforehand fills the caches (rooms, props, enemies, their sounds).
            GenerateSteps(g);
            first = false;
            engine::Engine::Get().Reset();
            engine::GameObject::Create("Rules")->AddComponent<game::GameRules>();
            engine::SceneManager::Get().LoadScene("Game");
            engine::SceneManager::Get().Update();
            g = engine::FindObjectOfType<game::LevelGenerator>();
        }
        state.ResumeTiming();
        if (!GenerateSteps(g)) {
            state.SkipWithError("generation stopped");
            break;
        }
    }
    engine::Engine::Get().Reset();
    engine::Log::SetStderr(true);
}

void GenerateLevelCold(benchmark::State& state) { Generate(state, true); }
BENCHMARK(GenerateLevelCold)->Unit(benchmark::kMillisecond);

void GenerateLevelWarm(benchmark::State& state) { Generate(state, false); }
BENCHMARK(GenerateLevelWarm)->Unit(benchmark::kMillisecond);

}  // namespace
