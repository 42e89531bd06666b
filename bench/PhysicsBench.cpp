// One physics step of a busy room: a 40 x 40 tile room with walls and platforms, 200 dynamic bodies (50 of
// them with a trigger sensor below, like the knight's feet) and 50 static trigger zones, 100 triggers in all.
#include <benchmark/benchmark.h>

#include "engine/Describe.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Tilemap.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"

namespace {

using namespace engine;

class Counter : public Component {
    BRAZIER_COMPONENT(Counter)
public:
    int events = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++events; }
    void OnTriggerStay2D(Collider2D*) override { ++events; }
    void OnTriggerExit2D(Collider2D*) override { ++events; }
};

std::vector<Rigidbody2D*> BuildRoom() {
    Engine::Get().Reset();
    Physics2D::ResetSettings();
    GameObject* room = GameObject::Create("Room");
    auto* map = room->AddComponent<Tilemap>();
    map->Resize(40, 40);
    for (int i = 0; i < 40; ++i) {
        map->SetTile(i, 0, 1);
        map->SetTile(i, 39, 1);
        map->SetTile(0, i, 1);
        map->SetTile(39, i, 1);
    }
    // Staggered platforms with gaps, so bodies pile up on several floors.
    for (int y = 8; y < 39; y += 8)
        for (int x = 1; x < 39; ++x)
            if ((x / 6 + y / 8) % 3 != 0) map->SetTile(x, y, 1);
    room->AddComponent<TilemapCollider2D>();

    std::vector<Rigidbody2D*> bodies;
    uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 200; ++i) {
        GameObject* go = GameObject::Create("Body" + std::to_string(i));
        go->transform()->SetPosition({next(2, 38), next(2, 38), 0});
        auto* rb = go->AddComponent<Rigidbody2D>();
        if (i % 2) go->AddComponent<BoxCollider2D>()->SetSize({next(0.4f, 1), next(0.4f, 1)});
        else go->AddComponent<CircleCollider2D>()->SetRadius(next(0.2f, 0.5f));
        if (i % 4 == 0) {
            GameObject* feet = GameObject::Create("Feet", go->transform());
            feet->transform()->SetLocalPosition({0, -0.5f, 0});
            auto* sensor = feet->AddComponent<BoxCollider2D>();
            sensor->SetSize({0.3f, 0.2f});
            sensor->SetIsTrigger(true);
            feet->AddComponent<Counter>();
        }
        bodies.push_back(rb);
    }
    for (int i = 0; i < 50; ++i) {
        GameObject* zone = GameObject::Create("Zone" + std::to_string(i));
        zone->transform()->SetPosition({next(2, 38), next(2, 38), 0});
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->SetSize({next(1, 3), next(1, 3)});
        box->SetIsTrigger(true);
        zone->AddComponent<Counter>();
    }
    Physics2D::Init();
    for (int i = 0; i < 50; ++i) PhysicsWorld::Get().PhysicsStep(Time::fixedDeltaTime);
    return bodies;
}

// Most bodies have come to rest and sleep, as in a room the knight is not fighting in.
void PhysicsStepSettledRoom(benchmark::State& state) {
    BuildRoom();
    for (auto _ : state) PhysicsWorld::Get().PhysicsStep(Time::fixedDeltaTime);
    state.counters["bodies"] = static_cast<double>(PhysicsWorld::Get().BodyCount());
    state.counters["triggerPairs"] = static_cast<double>(PhysicsWorld::Get().TriggerPairCount());
    Engine::Get().Reset();
}
BENCHMARK(PhysicsStepSettledRoom)->Unit(benchmark::kMicrosecond);

// Every body kept awake and stirred: the worst case of a room in full fight.
void PhysicsStepAwakeRoom(benchmark::State& state) {
    auto bodies = BuildRoom();
    int step = 0;
    for (auto _ : state) {
        if (++step % 25 == 0)
            for (std::size_t i = 0; i < bodies.size(); ++i)
                bodies[i]->AddImpulse({(i % 3 == 0 ? 1.0f : -0.5f), 2.0f});
        for (Rigidbody2D* rb : bodies) rb->WakeUp();
        PhysicsWorld::Get().PhysicsStep(Time::fixedDeltaTime);
    }
    state.counters["contacts"] = static_cast<double>(PhysicsWorld::Get().ContactCount());
    state.counters["triggerPairs"] = static_cast<double>(PhysicsWorld::Get().TriggerPairCount());
    Engine::Get().Reset();
}
BENCHMARK(PhysicsStepAwakeRoom)->Unit(benchmark::kMicrosecond);

}  // namespace
