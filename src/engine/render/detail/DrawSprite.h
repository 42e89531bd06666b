// Engine-private: draws one sprite frame (or a tiled area of it) with pivot, flips, rotation, colour and
// material, snapped to the view's pixel grid.
#pragma once

#include "engine/Sprite.h"
#include "engine/render/Material.h"
#include "engine/render/RenderView.h"

namespace engine::detail {

struct SpriteDraw {
    const Sprite* sprite = nullptr;
    Vector2 position;
    float rotation = 0;  // degrees, counter-clockwise
    Vector2 scale{1, 1};
    bool flipX = false, flipY = false;
    Color color = Color::white();
    const Material* material = nullptr;
    bool tiled = false;
    Vector2 tiledSize;  // world units, when tiled
    bool additive = false;
};

void DrawSprite(const RenderView& view, const SpriteDraw& d);
// Whether draws on this renderer should be batched into geometry: on a GPU (or a software OpenGL) every draw
// call costs more than its pixels, while SDL's own software renderer blits a rectangle faster than it fills
// triangles.
bool BatchesGeometry(struct ::SDL_Renderer* renderer);
// Sets a texture's colour and alpha modulation from a colour (clamped).
void SetTextureColor(struct ::SDL_Texture* texture, Color c);

}  // namespace engine::detail
