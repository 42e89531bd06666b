// Draws the Tilemap on the same object from its tile set (assets/art/<tileset>.png, a grid of square tiles;
// an optional <tileset>.json gives "tileSize", default 16). Tiles outside the set and a missing set are
// logged once and drawn as placeholders.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class TilemapRenderer : public Renderer {
    BRAZIER_COMPONENT(TilemapRenderer)
public:
    Color color = Color::white();

    void Draw(const RenderView& view) override;
    void Describe(Describer& d) override {
        Renderer::Describe(d);
        d.Field("color", color);
    }

    // How many tiles the last draw put on screen.
    int tilesDrawn = 0;
};

}  // namespace engine
