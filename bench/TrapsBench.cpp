// A generated Legendary level (level 60, the real rooms and the real "Game" scene) with its traps active: the
// generator's own traps where it put them, and one of every kind of the hand-wired set in the start room around
// the knight, the firing ones on fast timers, the saws, axe and mace running. The knight runs to and fro and
// cannot be killed. Measured: one whole headless frame (physics with the kinematic blades and their triggers,
// the traps' steps and routines, the projectiles, the knight). The goal is 0.5 ms or less.
#include <benchmark/benchmark.h>

#include "LegendaryLevel.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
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
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "game/world/LogicElements.h"
#include "game/world/Trap.h"
#include "publisher/HeaiUI.h"

namespace {

using benchlevel::kDt;
using benchlevel::TearDown;

// The hand-wired kinds, each with how it is kept busy: a timer firing it (operation and period) or nothing.
struct Placed {
    const char* name;
    float dx, dy;
    const char* op;
    float every;
};
const Placed kPlaced[] = {
    {"traps/DirectedSawWide", -6, 0, nullptr, 0}, {"traps/GiantAxe", -2, 4.3f, nullptr, 0},
    {"traps/GiantMace", 3, 2.2f, nullptr, 0},    {"traps/Firepit", 6, 0, "OnSwitch", 1.5f},
    {"traps/DeathRayTimed", -4, 0, nullptr, 0},  {"traps/HorizontalRayTimed", 8, 0, nullptr, 0},
    {"traps/CannonTimed", 10, 0, nullptr, 0},    {"traps/Shooter", -9, 1, "OnToggle", 0.5f},
    {"traps/FireTotem", 0, 0, nullptr, 0},       {"traps/HiddenSpikes", 1, 0, "OnSwitch", 1},
    {"traps/GrownSpike", -1, 0, "OnSwitch", 1},  {"traps/SpiderWeb", 4, 0, nullptr, 0},
};

bool SetUpLevel() {
    if (!benchlevel::LoadLegendaryLevel(5)) return false;
    game::Character* knight = game::Character::active.get();
    const engine::Vector3 at = knight->transform()->position();
    for (const Placed& p : kPlaced) {
        engine::GameObject* trap = engine::Spawn(p.name, at + engine::Vector3(p.dx, p.dy, 0));
        if (!trap) return false;
        auto* interactable = trap->GetComponent<game::Interactable>();
        if (interactable) interactable->OnGenerate(game::GeneratorDifficulty::Legendary);
        if (p.op && interactable) {
            engine::GameObject* timer = engine::GameObject::Create("Timer", trap->transform());
            timer->SetActive(false);
            auto* repeater = timer->AddComponent<game::LogicRepeater>();
            repeater->repeatTimeOut = p.every;
            repeater->logicEvents.AddCall(interactable, p.op, engine::EventArg::Bool(true));
            timer->SetActive(true);
        }
    }
    knight->SetImmortalTime(1e6f);
    for (int f = 0; f < 60; ++f) engine::Engine::Get().Frame(kDt);
    return true;
}

void TrapsLegendaryHeadlessFrame(benchmark::State& state) {
    if (!SetUpLevel()) {
        state.SkipWithError("the level did not generate");
        TearDown();
        return;
    }
    game::Character* knight = game::Character::active.get();
    const float home = knight->transform()->position().x;
    bool right = true;
    auto steer = [&] {
        if (!(knight = game::Character::active.get())) return;
        knight->SetImmortalTime(1e6f);
        const float x = knight->transform()->position().x;
        if (right && x > home + 8) right = false;
        if (!right && x < home - 8) right = true;
        engine::Input::SetKey(engine::Key::D, right);
        engine::Input::SetKey(engine::Key::A, !right);
    };
    for (int i = 0; i < 120; ++i) {
        steer();
        engine::Engine::Get().Frame(kDt);
    }
    double traps = 0, shots = 0;
    int frames = 0;
    for (auto _ : state) {
        steer();
        engine::Engine::Get().Frame(kDt);
        if (++frames % 30 == 0) {
            traps += static_cast<double>(engine::World::Get().FindObjectsOfType<game::Trap>().size());
            shots += static_cast<double>(engine::World::Get().FindObjectsOfType<game::Bullet>().size());
        }
    }
    const double samples = frames / 30;
    state.counters["traps"] = samples > 0 ? traps / samples : 0;
    state.counters["projectiles"] = samples > 0 ? shots / samples : 0;
    TearDown();
}
BENCHMARK(TrapsLegendaryHeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
