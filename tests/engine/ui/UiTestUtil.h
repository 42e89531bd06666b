// Helpers for UI tests: a clean engine, canvases and elements built in code, pointer presses, pixel reads.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace uitest {

// The engine and UI singletons outlive a test, so both are reset before and after it to keep one
// test's state from reaching the next. Opening the display is left to the tests that draw.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        engine::UISystem::Get().ResetPointers();
    }
    void TearDown() override {
        engine::Engine::Get().Reset();
        engine::UISystem::Get().ResetPointers();
        if (engine::Display::IsOpen()) engine::Display::Close();
    }
    static void Frame(float dt = 1.0f / 60.0f) { engine::Engine::Get().Frame(dt); }
};

inline engine::GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    auto* go = engine::GameObject::Create(name);
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return go;
}

// A child with a UIRect at one anchor point.
inline engine::GameObject* MakeRect(engine::GameObject* parent, const char* name, engine::Vector2 anchor,
                                    engine::Vector2 pivot, engine::Vector2 pos, engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent->transform());
    auto* r = go->AddComponent<engine::UIRect>();
    // With both anchors on one point the parent adds nothing to the size, so sizeDelta is the
    // element's whole size in canvas units.
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return go;
}

// Feeds input inside the next frame's input phase, where the program's window events arrive.
class Feeder final : public engine::Subsystem {
public:
    std::vector<std::function<void()>> queue;
    int Order() const override { return -1000; }
    void BeginFrame() override {
        // The batch is moved out before it runs: a callback that calls Feed then adds to the
        // emptied queue for the next frame and cannot reallocate the vector being looped over. The
        // clear is needed because a moved-from vector has unspecified contents.
        auto now = std::move(queue);
        queue.clear();
        for (auto& f : now) f();
    }
};
inline Feeder& TheFeeder() {
    // The static initialiser runs once, so the feeder is registered on the first call and every
    // later call shares the same queue.
    static Feeder* f = [] {
        auto* feeder = new Feeder();
        engine::Engine::Get().AddSubsystem(feeder);
        return feeder;
    }();
    return *f;
}
inline void Feed(std::function<void()> f) { TheFeeder().queue.push_back(std::move(f)); }
inline void MouseTo(engine::Vector2 p) { Feed([p] { engine::Input::SetMousePosition(p); }); }
inline void MouseButton(bool down) { Feed([down] { engine::Input::SetMouseButton(0, down); }); }
inline void Type(std::string s) { Feed([s] { engine::Input::AddInputString(s); }); }
inline void Wheel(engine::Vector2 d) { Feed([d] { engine::Input::AddMouseScroll(d); }); }
inline void KeyTo(engine::Key k, bool down) { Feed([k, down] { engine::Input::SetKey(k, down); }); }

// A mouse press and release at a screen point, one frame each, as a player's click.
inline void Click(engine::Vector2 p) {
    // Both calls only queue, and the queue runs in order, so the press lands at p in the first
    // frame. Queued together with it, the release would be applied before that frame had handled
    // the press.
    MouseTo(p);
    MouseButton(true);
    engine::Engine::Get().Frame(1.0f / 60.0f);
    MouseButton(false);
    engine::Engine::Get().Frame(1.0f / 60.0f);
}

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> data;  // RGBA32 as bytes r, g, b, a
    SDL_Color At(int x, int yFromTop) const {
        // Rows count from the top, so a y measured upwards must be flipped first. x must lie in
        // 0..w-1 and yFromTop in 0..h-1.
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&data[static_cast<std::size_t>(yFromTop) * w + x]);
        return {p[0], p[1], p[2], p[3]};
    }
};

inline Pixels ReadScreen() {
    Pixels px;
    px.w = engine::Display::Width();
    px.h = engine::Display::Height();
    px.data.resize(static_cast<std::size_t>(px.w) * px.h);
    SDL_RenderReadPixels(engine::Display::Renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data.data(), px.w * 4);
    return px;
}

inline void ClearScreen(uint8_t r, uint8_t g, uint8_t b) {
    SDL_SetRenderDrawColor(engine::Display::Renderer(), r, g, b, 255);
    SDL_RenderClear(engine::Display::Renderer());
}

}  // namespace uitest
