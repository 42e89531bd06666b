// A generated Legendary level (level 60, the real rooms and the real "Game" scene) with every enemy of the level
// brought into the start room and awake, around the knight, who runs to and fro throwing knives and cannot be
// killed; the enemies take his knives without dying, so the crowd stays the same. Measured: one whole headless
// frame (input, physics, the enemies' steps and attacks, their projectiles, the knight, knives, animation).
// The goal is 0.5 ms or less.
#include <benchmark/benchmark.h>

#include "LegendaryLevel.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/Physics2D.h"
#include "game/character/Bullet.h"
#include "game/character/Character.h"
#include "game/enemies/Bat.h"
#include "game/enemies/Unit.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"
#include "publisher/HeaiUI.h"

namespace {

using benchlevel::kDt;
using benchlevel::TearDown;
using engine::Key;

bool SetUpLevel() {
    if (!benchlevel::LoadLegendaryLevel(3, 3)) return false;
    game::Character* knight = game::Character::active.get();
    // Every enemy of the level comes to the start room, spread around the knight, and wakes.
    const engine::Vector3 at = knight->transform()->position();
    int i = 0;
    for (game::Unit* u : engine::World::Get().FindObjectsOfType<game::Unit>()) {
        float dx = static_cast<float>((i % 8) - 4) * 1.7f, dy = static_cast<float>(i / 8) * 1.5f + 0.5f;
        u->transform()->SetPosition(at + engine::Vector3(dx, dy, 0));
        if (auto* bat = dynamic_cast<game::Bat*>(u)) bat->Wake();
        u->maxHearts = u->hearts = 1 << 30;  // they take every knife and fight on, so the crowd stays the same
        ++i;
    }
    knight->SetImmortalTime(1e6f);
    for (int f = 0; f < 60; ++f) engine::Engine::Get().Frame(kDt);
    return true;
}

// Runs 6 units either way of where he stands, Left Shift held all along.
struct Runner {
    float home = 0;
    bool right = true;
    void Steer() {
        game::Character* knight = game::Character::active.get();
        if (!knight) return;
        knight->SetImmortalTime(1e6f);
        float x = knight->transform()->position().x;
        if (right && x > home + 6) right = false;
        if (!right && x < home - 6) right = true;
        engine::Input::SetKey(Key::D, right);
        engine::Input::SetKey(Key::A, !right);
        engine::Input::SetKey(Key::LeftShift, true);
    }
};

void EnemiesLegendaryHeadlessFrame(benchmark::State& state) {
    if (!SetUpLevel()) {
        state.SkipWithError("the level did not generate");
        TearDown();
        return;
    }
    Runner runner;
    runner.home = game::Character::active->transform()->position().x;
    for (int i = 0; i < 120; ++i) {
        runner.Steer();
        engine::Engine::Get().Frame(kDt);
    }
    double units = 0, shots = 0;
    int frames = 0;
    for (auto _ : state) {
        runner.Steer();
        engine::Engine::Get().Frame(kDt);
        ++frames;
        if (frames % 30 == 0) {
            units += static_cast<double>(engine::World::Get().FindObjectsOfType<game::Unit>().size());
            shots += static_cast<double>(engine::World::Get().FindObjectsOfType<game::Bullet>().size());
        }
    }
    const double samples = frames / 30;
    state.counters["enemies"] = samples > 0 ? units / samples : 0;
    state.counters["projectiles"] = samples > 0 ? shots / samples : 0;
    TearDown();
}
BENCHMARK(EnemiesLegendaryHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
