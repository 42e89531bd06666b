// The knight in a generated level (the knight's fixture rooms over the real assets, the real "Game" scene):
// he runs back and forth across the start room and throws knives the whole time (knives level 3, two orbs
// circling). Measured: one whole headless frame (input, physics, the knight, knives, animation), and the same
// frame with the 1280x720 software renderer drawing it.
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
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/RenderSystem.h"
#include "game/character/Character.h"
#include "game/character/CharacterKnife.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"

namespace {

using engine::Key;

constexpr float kDt = 1.0f / 60.0f;

// Loads the level; false when it did not generate.
bool SetUpLevel(bool display) {
    engine::Log::SetStderr(false);
    engine::Engine::Get().Reset();
    engine::Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
    engine::Assets::SetOverlay(BRAZIER_SOURCE_DIR "/tests/fixtures/knight");
    engine::Physics2D::ResetSettings();
    engine::Templates::ClearCache();
    game::LevelGenerator::ClearRoomInfoCache();
    if (display) engine::Display::Open(true, 1280, 720, "bench");
    engine::SettingsStore::Get().DeleteAll();
    game::Profiler::SetCharacterInt("LevelID", 5);
    game::Profiler::SetCharacterInt("Hearts", 6);
    game::Profiler::SetCharacterInt("KnivesLevel", 3);
    game::Profiler::SetCharacterInt("JumpsLevel", 2);
    game::Profiler::SetCharacterString("Orbs", "1;3");
    engine::SceneManager::Get().LoadScene("Game");
    engine::Engine::Get().Frame(kDt);
    engine::GameObject::Create("Rules")->AddComponent<game::GameRules>()->SetEnabled(false);
    // The scene's own generator, on the fixture rooms.
    game::LevelGenerator* g = game::LevelGenerator::currentLevel.get();
    if (!g) return false;
    g->startBoxiesBase = {"rooms/KnightStart"};
    g->middleBoxiesBase = {"rooms/KnightMiddle"};
    g->endBoxiesBase = {"rooms/KnightEnd"};
    game::LevelGenerator::GenerateLevel();
    for (int i = 0; i < 60 && !g->isGenerated; ++i) {
        engine::Engine::Get().Frame(kDt);
        benchboons::Decline();
    }
    if (!g->isGenerated || !game::Character::active) return false;
    for (int i = 0; i < 60; ++i) {
        engine::Engine::Get().Frame(kDt);
        benchboons::Decline();
    }
    return true;
}

void TearDown() {
    engine::Input::Reset();
    engine::Engine::Get().Reset();
    if (engine::Display::IsOpen()) engine::Display::Close();
    engine::Assets::SetOverlay("");
    engine::Assets::SetRoot("");
    engine::Log::SetStderr(true);
}

// Runs right to x = 10 and left to x = -12 of the start room, Left Shift held all along.
struct Runner {
    bool right = true;
    void Steer() {
        game::Character* knight = game::Character::active.get();
        if (!knight) return;
        float x = knight->transform()->position().x;
        if (right && x > 10) right = false;
        if (!right && x < -12) right = true;
        engine::Input::SetKey(Key::D, right);
        engine::Input::SetKey(Key::A, !right);
        engine::Input::SetKey(Key::LeftShift, true);
    }
};

void Measure(benchmark::State& state, bool display) {
    if (!SetUpLevel(display)) {
        state.SkipWithError("the level did not generate");
        TearDown();
        return;
    }
    Runner runner;
    // Into the steady state: knives in flight, reloads and throws going on.
    for (int i = 0; i < 120; ++i) {
        runner.Steer();
        engine::Engine::Get().Frame(kDt);
    }
    std::size_t knives = 0;
    int frames = 0;
    for (auto _ : state) {
        runner.Steer();
        engine::Engine::Get().Frame(kDt);
        if (display) {
            // The software renderer draws as it goes; reading a pixel makes sure the frame is complete.
            SDL_Rect r{0, 0, 1, 1};
            uint32_t px;
            SDL_RenderReadPixels(engine::Display::Renderer(), &r, SDL_PIXELFORMAT_RGBA32, &px, 4);
            benchmark::DoNotOptimize(px);
        }
        knives += engine::World::Get().FindObjectsOfType<game::CharacterKnife>().size();
        ++frames;
    }
    state.counters["knivesInFlight"] = frames ? static_cast<double>(knives) / frames : 0;
    if (display) state.counters["renderers"] = engine::RenderSystem::Get().renderersDrawn;
    TearDown();
}

void KnightLevelHeadlessFrame(benchmark::State& state) { Measure(state, false); }
BENCHMARK(KnightLevelHeadlessFrame)->Unit(benchmark::kMicrosecond);

void KnightLevelRenderedFrame(benchmark::State& state) { Measure(state, true); }
BENCHMARK(KnightLevelRenderedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
