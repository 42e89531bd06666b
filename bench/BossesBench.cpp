// Each boss fight at its busiest, in a generated Legendary level (the real "Game" scene): the boss room is placed
// as the level's nested location, the knight walks in through the gate, taps the dialogue away and runs to and fro
// in the arena throwing knives; he cannot be killed. The boss's own parts get a thousand times their health, so it
// never falls, at the share of its busiest phase: the king in his storm phase, the phantom with all five bodies,
// the shadow and the shell as they start. (The king's columns and shields keep theirs: they must break for his
// phases to go on.)
// Measured: one whole headless frame. The goal is 0.5 ms or less.
#include <benchmark/benchmark.h>

#include "LegendaryLevel.h"

#include "engine/Template.h"
#include "engine/World.h"
#include "game/bosses/BossRoom.h"
#include "game/bosses/CorruptedKing.h"
#include "game/bosses/PhantomParadox.h"
#include "game/character/Bullet.h"
#include "game/level/DynamicDoor.h"
#include "game/level/LevelBox.h"
#include "ui/UIBlackslides.h"
#include "ui/UIDialogs.h"

namespace {

using benchlevel::kDt;
using engine::Key;

struct Fight {
    const char* room;
    const char* name;
};
constexpr Fight kFights[] = {{"rooms/BossKing", "CorruptedKing"},
                             {"rooms/BossScarlet", "ScarletShadow"},
                             {"rooms/BossPhantom", "PhantomParadox"},
                             {"rooms/BossShell", "CursedShell"}};

void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(kDt);
}

// Into the arena of the room; false when the fight did not start.
game::BossRoom* EnterFight(const char* roomTemplate) {
    if (!benchlevel::LoadLegendaryLevel(3, 3)) return nullptr;
    game::Character* knight = game::Character::active.get();
    engine::GameObject* go = engine::Spawn(roomTemplate, engine::Vector3(0, -300, 0));
    auto* box = go ? go->GetComponent<game::LevelBox>() : nullptr;
    auto* back = go ? go->GetComponentInChildren<game::BackDoor>(true) : nullptr;
    auto* room = go ? go->GetComponentInChildren<game::BossRoom>(true) : nullptr;
    if (!box || !back || !room) return nullptr;
    knight->TransitionToLevelLocation(box, back->transform(), false);
    Frames(2);
    for (int i = 0; i < 240 && game::UIBlackslides::isSliding(); ++i) Frames(1);
    Frames(30);
    engine::Input::SetKey(Key::D, true);
    for (int i = 0; i < 900 && !room->isFightStarted(); ++i) {
        knight->SetImmortalTime(1e6f);
        Frames(1);
    }
    engine::Input::SetKey(Key::D, false);
    Frames(150);
    return game::Boss::currentBoss ? room : nullptr;
}

// The health of the busiest phase, a thousand times over.
void Busiest(game::Boss* boss) {
    float share = 1;
    if (dynamic_cast<game::CorruptedKing*>(boss)) share = 0.4f;
    if (dynamic_cast<game::PhantomParadox*>(boss)) share = 0.15f;
    for (game::BossPart* p : boss->gameObject()->GetComponentsInChildren<game::BossPart>(true)) {
        if (dynamic_cast<game::CorruptedKingColumn*>(p) || dynamic_cast<game::CorruptedKingShield*>(p)) continue;
        p->maxHealth *= 1000;
        p->SetCurrentHealth(static_cast<int>(static_cast<float>(p->maxHealth) * share));
    }
}

void BossFightHeadlessFrame(benchmark::State& state) {
    const Fight& f = kFights[state.range(0)];
    state.SetLabel(f.name);
    game::BossRoom* room = EnterFight(f.room);
    if (!room) {
        state.SkipWithError("the fight did not start");
        benchlevel::TearDown();
        return;
    }
    Busiest(game::Boss::currentBoss.get());
    engine::Ref<game::Boss> boss(game::Boss::currentBoss.get());
    game::Character* knight = game::Character::active.get();
    const float home = knight->transform()->position().x + 6;
    bool right = true;
    int tick = 0;
    auto steer = [&] {
        knight->SetImmortalTime(1e6f);
        engine::Input::SetKey(Key::Space, game::UIDialogs::isVisible() && (++tick / 6) % 2 == 0);
        engine::Input::SetKey(Key::LeftShift, true);
        const float x = knight->transform()->position().x;
        if (right && x > home + 5) right = false;
        if (!right && x < home - 5) right = true;
        engine::Input::SetKey(Key::D, right);
        engine::Input::SetKey(Key::A, !right);
    };
    for (int i = 0; i < 60 * 20; ++i) {
        steer();
        Frames(1);
    }
    double shots = 0;
    int frames = 0, samples = 0;
    for (auto _ : state) {
        steer();
        engine::Engine::Get().Frame(kDt);
        if (++frames % 30 == 0) {
            shots += static_cast<double>(engine::World::Get().FindObjectsOfType<game::Bullet>().size());
            ++samples;
        }
    }
    state.counters["projectiles"] = samples > 0 ? shots / samples : 0;
    state.counters["fighting"] = boss && game::Boss::currentBoss.get() == boss.get() ? 1 : 0;
    benchlevel::TearDown();
}
BENCHMARK(BossFightHeadlessFrame)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
