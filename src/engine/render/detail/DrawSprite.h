// Engine-private: draws one sprite frame (or a tiled area of it) with pivot, flips, rotation, colour and
// material, snapped to the view's pixel grid.
#pragma once

#include "engine/Sprite.h"
#include "engine/render/Material.h"
#include "engine/render/RenderView.h"

struct SDL_Rect;
struct SDL_FRect;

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
// SDL_RenderCopyF with the texture's own colour, alpha and blend mode. On the software renderer a scaled copy
// is scaled once into a texture of its own and kept (user interface images stay the same frame after frame):
// that renderer blends a scaled copy through a temporary surface each time.
void CopyScaledKept(struct ::SDL_Renderer* renderer, struct ::SDL_Texture* texture, const ::SDL_Rect& src,
                    const ::SDL_FRect& dst);
// Sets a texture's colour and alpha modulation from a colour (clamped).
void SetTextureColor(struct ::SDL_Texture* texture, Color c);

}  // namespace engine::detail
