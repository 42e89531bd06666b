// How one frame maps the world onto the screen: the camera's centre and scale, in SDL's top-left pixels.
#pragma once

#include <cmath>

#include "engine/Math.h"

struct SDL_Renderer;

namespace engine {

struct RenderView {
    SDL_Renderer* renderer = nullptr;
    int width = 0, height = 0;  // output pixels
    float ppu = 16;             // screen pixels per world unit
    Vector2 center;             // world point at the middle of the screen
    // World grid that positions snap to (1/16 unit at whole zooms of 16 px art, else one screen pixel); 0: none.
    float snap = 0;

    Vector2 WorldToScreen(Vector2 w) const {
        return {(w.x - center.x) * ppu + width * 0.5f, height * 0.5f - (w.y - center.y) * ppu};
    }
    Vector2 ScreenToWorld(Vector2 s) const {
        return {(s.x - width * 0.5f) / ppu + center.x, (height * 0.5f - s.y) / ppu + center.y};
    }
    float Snap(float v) const { return snap > 0 ? std::round(v / snap) * snap : v; }
    Vector2 Snap(Vector2 v) const { return {Snap(v.x), Snap(v.y)}; }
    // The visible world rectangle.
    Rect World() const {
        float hw = width * 0.5f / ppu, hh = height * 0.5f / ppu;
        return {center.x - hw, center.y - hh, hw * 2, hh * 2};
    }
};

}  // namespace engine
