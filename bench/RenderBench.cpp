// One software-rendered 1280x720 frame of the showcase room (tiles, props, lights, particles) with 300 extra
// sprites in view: the headless screenshot path, and a floor for what a window without a GPU costs.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

void SetUpShowcase(int sprites) {
    engine::Engine::Get().Reset();
    engine::Display::Open(true, 1280, 720, "bench");
    engine::SceneManager::Get().LoadScene("Showcase");
    engine::SceneManager::Get().Update();
    const char* frames[] = {"props/coin_0", "props/crate", "props/barrel", "knight/idle_0", "fx/orb_fire_0", "props/chest_closed"};
    for (int i = 0; i < sprites; ++i) {
        auto* go = engine::GameObject::Create("Sprite");
        // Spread over the visible part of the room (x -20..0, y -18.5..-7.25).
        go->transform()->SetPosition({-19.5f + (i % 25) * 0.8f, -17.5f + (i / 25) * 0.85f, 0});
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sprite = frames[i % 6];
        sr->flipX = i % 2;
        sr->sortingOrder = i;
    }
    for (int i = 0; i < 10; ++i) engine::Engine::Get().Frame(1.0f / 60.0f);
}

void TearDown() {
    engine::Engine::Get().Reset();
    engine::Display::Close();
}

void RenderShowcaseFrame(benchmark::State& state) {
    SetUpShowcase(static_cast<int>(state.range(0)));
    auto& rs = engine::RenderSystem::Get();
    rs.lightingEnabled = state.range(1) != 0;
    for (auto _ : state) {
        rs.Render();
        // The software renderer draws as it goes; reading one pixel makes sure the frame is complete.
        SDL_Rect r{0, 0, 1, 1};
        uint32_t px;
        SDL_RenderReadPixels(engine::Display::Renderer(), &r, SDL_PIXELFORMAT_RGBA32, &px, 4);
        benchmark::DoNotOptimize(px);
    }
    state.counters["renderers"] = rs.renderersDrawn;
    state.counters["lights"] = rs.lightsDrawn;
    rs.lightingEnabled = true;
    TearDown();
}
BENCHMARK(RenderShowcaseFrame)->Args({300, 1})->Args({300, 0})->Args({0, 1})->Unit(benchmark::kMillisecond);

// The whole headless frame: simulation, physics, animation and drawing.
void ShowcaseEngineFrame(benchmark::State& state) {
    SetUpShowcase(300);
    for (auto _ : state) engine::Engine::Get().Frame(1.0f / 60.0f);
    TearDown();
}
BENCHMARK(ShowcaseEngineFrame)->Unit(benchmark::kMillisecond);

}  // namespace
