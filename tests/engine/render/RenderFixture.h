// A headless display and a throwaway assets folder with a small atlas of known colours.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "EngineFixture.h"
#include "ProgramRunner.h"
#include "engine/Assets.h"
#include "engine/Display.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/render/Camera.h"

namespace testutil {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Rgba& c) {
    return o << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

// Writes a PNG of w x h pixels whose colour comes from fn(x, y) (top-left origin).
template <class F>
inline void WritePng(const std::string& path, int w, int h, F fn) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = fn(x, y);
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

class RenderTest : public EngineTest {
protected:
    // The "test" atlas: a 16x16 red "red" frame (pivot centre), a 16x8 green "green" frame (pivot bottom-left),
    // a 4x4 blue "blue" frame and an 8x4 "split" frame (yellow left half, cyan right half; pivot bottom-left).
    void SetUp() override {
        EngineTest::SetUp();
        dir = TempDir("render");
        WritePng(dir + "/art/test.png", 48, 16, [](int x, int y) -> Rgba {
            if (x < 16) return {255, 0, 0, 255};
            if (x < 32) return y < 8 ? Rgba{0, 255, 0, 255} : Rgba{0, 0, 0, 0};
            if (x < 36 && y < 4) return {0, 0, 255, 255};
            if (x >= 36 && x < 44 && y < 4) return x < 40 ? Rgba{255, 255, 0, 255} : Rgba{0, 255, 255, 255};
            return {0, 0, 0, 0};
        });
        WriteText(dir + "/art/test.json", R"({"image": "test.png", "pixelsPerUnit": 16, "frames": {
            "red": {"rect": [0, 0, 16, 16], "pivot": [0.5, 0.5]},
            "green": {"rect": [16, 0, 16, 8], "pivot": [0, 0]},
            "blue": {"rect": [32, 0, 4, 4], "pivot": [0.5, 0.5], "border": [1, 1, 1, 1]},
            "split": {"rect": [36, 0, 8, 4], "pivot": [0, 0]}}})");
        previousRoot = engine::Assets::Root();
        // The layer names are read once from the game's assets/physics.json: before the root moves.
        engine::Layers::NameToLayer("Default");
        engine::Assets::SetRoot(dir);
        engine::Sprites::Clear();
        engine::Templates::ClearCache();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Display::Close();
        engine::Sprites::Clear();
        engine::Templates::ClearCache();
        engine::Assets::SetRoot(previousRoot);
        std::filesystem::remove_all(dir);
    }
    static void OpenDisplay(int w = 320, int h = 180) { ASSERT_TRUE(engine::Display::Open(true, w, h, "test")); }

    // Reads one pixel of what the last frame drew (top-left origin).
    static Rgba Pixel(int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        uint8_t p[4] = {0, 0, 0, 0};
        SDL_RenderReadPixels(engine::Display::Renderer(), &r, SDL_PIXELFORMAT_RGBA32, p, 4);
        return {p[0], p[1], p[2], p[3]};
    }

    // A camera at `at` drawing 16 screen pixels per unit (one art pixel per screen pixel).
    static engine::GameObject* MakeCamera(engine::Vector2 at = {}, int ppu = 16,
                                          engine::Color background = engine::Color::black());

    std::string dir, previousRoot;
};

inline engine::GameObject* RenderTest::MakeCamera(engine::Vector2 at, int ppu, engine::Color background) {
    auto* go = engine::GameObject::Create("Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({at.x, at.y, -10});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->backgroundColor = background;
    go->AddComponent<engine::PixelPerfectCamera>()->assetsPPU = ppu;
    return go;
}

}  // namespace testutil
