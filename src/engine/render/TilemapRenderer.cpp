/*
 * Draws the visible part of a grid of tiles from one image cut into squares. Draw finds the tile
 * set through a cache, narrows the map to the cells the view can see, then either collects them as
 * quads for one geometry call or copies them one by one. Tiles that the image cannot supply become
 * placeholders. The cache, the log memory and the vertex buffers are static, so all renderers
 * share them, and the cache lasts until the sprite generation changes.
 */
#include "engine/render/TilemapRenderer.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Tilemap.h"
#include "engine/detail/Json.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/detail/DrawSprite.h"
#include "engine/render/detail/Textures.h"

namespace engine {
BRAZIER_REGISTER_COMPONENT(TilemapRenderer)

namespace {
// Columns and count stay 0 when the image could not be read, so no index passes the `index <
// set.count` tests in Draw, which also guard the modulo by columns.
struct Tileset {
    detail::Textures::Image* image = nullptr;
    int tileSize = 16;
    int columns = 0;
    int count = 0;
    // Tiles without a single see-through pixel are copied without blending, which a software renderer
    // does many times faster.
    std::vector<bool> opaque;
};

// Needs an RGBA32 surface, where the fourth byte of a pixel is its alpha on any byte order. Each
// tile's scan stops at its first pixel below 255.
std::vector<bool> OpaqueTiles(const SDL_Surface* s, int ts, int columns, int count) {
    std::vector<bool> out(static_cast<std::size_t>(count), false);
    for (int i = 0; i < count; ++i) {
        bool all = true;
        int x0 = (i % columns) * ts, y0 = (i / columns) * ts;
        for (int y = y0; y < y0 + ts && all; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = x0; x < x0 + ts && all; ++x) all = row[x * 4 + 3] == 255;
        }
        out[i] = all;
    }
    return out;
}

// The reference points into a static std::map, so adding other sets does not move it, but a new
// sprite generation does end it. Take it afresh for each draw. A set that failed to load is cached
// as well and is tried again after the next generation change.
const Tileset& FindTileset(const std::string& name) {
    static std::map<std::string, Tileset> sets;
    static uint32_t generation = 0;
    // The entries hold raw Image pointers owned by the texture cache, so they must go when the
    // generation moves on.
    if (generation != Sprites::Generation()) {
        sets.clear();
        generation = Sprites::Generation();
    }
    auto it = sets.find(name);
    if (it != sets.end()) return it->second;
    Tileset t;
    std::string base = Assets::Path("art/" + name);
    std::string text;
    if (Assets::ReadText(base + ".json", text)) {
        detail::Json j;
        if (detail::ParseJson(text, "art/" + name + ".json", j) && j.is_object() && j.contains("tileSize") &&
            j["tileSize"].is_number_integer() && j["tileSize"].get<int>() > 0)
            t.tileSize = j["tileSize"].get<int>();
    }
    t.image = detail::Textures::Load(base + ".png");
    if (t.image->surface) {
        // Integer division drops a partial tile at the right or bottom edge: 100 pixels at 16 a
        // tile give 6 columns.
        t.columns = t.image->width / t.tileSize;
        t.count = t.columns * (t.image->height / t.tileSize);
        t.opaque = OpaqueTiles(t.image->surface, t.tileSize, t.columns, t.count);
    }
    return sets.emplace(name, t).first->second;
}

// Draw runs repeatedly, so the whole text serves as the key: the same message is written once,
// while another tile number or object path gets its own line.
void LogOnce(const std::string& text) {
    static std::set<std::string> seen;
    if (seen.insert(text).second) Log::Error(text);
}
}  // namespace

void TilemapRenderer::Draw(const RenderView& view) {
    tilesDrawn = 0;
    Tilemap* map = GetComponent<Tilemap>();
    if (!map || map->width <= 0 || map->height <= 0 || color.a <= 0) return;
    const Tileset& set = FindTileset(map->tileset);
    SDL_Texture* tex = detail::Textures::TextureOf(set.image);
    const Sprite* ph = Sprites::Placeholder();

    Transform* t = transform();
    Vector3 p = Physics2D::InterpolatedPosition(t), s = t->lossyScale();
    // Both cell sizes must be above zero, because the range below divides by them.
    float cw = map->cellSize * std::fabs(s.x), ch = map->cellSize * std::fabs(s.y);
    if (cw <= 0 || ch <= 0) return;
    // The origin is snapped once for the whole map, so all cells shift together.
    Vector2 origin = view.Snap(Vector2(p.x + map->origin.x * s.x, p.y + map->origin.y * s.y));
    Rect w = view.World();
    // The range of cells the view touches, clamped to the map. With the origin at -20, cells of 1
    // and a view starting at -3.5, the first column is floor(16.5) = 16. A map wholly outside the
    // view gives a first cell beyond the last, and nothing is drawn.
    int x0 = std::max(0, static_cast<int>(std::floor((w.x - origin.x) / cw))),
        x1 = std::min(map->width - 1, static_cast<int>(std::floor((w.xMax() - origin.x) / cw)));
    int y0 = std::max(0, static_cast<int>(std::floor((w.y - origin.y) / ch))),
        y1 = std::min(map->height - 1, static_cast<int>(std::floor((w.yMax() - origin.y) / ch)));
    if (x0 > x1 || y0 > y1) return;

    if (tex) detail::SetTextureColor(tex, color);
    const bool tinted = color != Color::white();
    // No tile asks for this mode, so the first copied tile sets the real one.
    SDL_BlendMode mode = SDL_BLENDMODE_INVALID;
    if (ph->texture) detail::SetTextureColor(ph->texture, color);
    const int ts = set.tileSize;
    // On a GPU the whole map goes in one draw call.
    const bool batch = tex && detail::BatchesGeometry(view.renderer);
    // Static so that their memory is reused from draw to draw; the contents are cleared each time.
    static std::vector<SDL_Vertex> verts;
    static std::vector<int> indices;
    verts.clear();
    indices.clear();
    const SDL_Color vc{static_cast<uint8_t>(std::lround(std::clamp(color.r, 0.0f, 1.0f) * 255)),
                       static_cast<uint8_t>(std::lround(std::clamp(color.g, 0.0f, 1.0f) * 255)),
                       static_cast<uint8_t>(std::lround(std::clamp(color.b, 0.0f, 1.0f) * 255)),
                       static_cast<uint8_t>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255))};
    const float texW = set.image ? static_cast<float>(std::max(1, set.image->width)) : 1.0f;
    const float texH = set.image ? static_cast<float>(std::max(1, set.image->height)) : 1.0f;
    for (int y = y0; y <= y1; ++y) {
        // Edges are rounded, not sizes, and neighbours compute their shared edge from the same
        // cell number, so no seam opens. At 10.4 pixels a cell the edges fall on 0, 10, 21 and 31.
        float top = std::round(view.WorldToScreen({0, origin.y + (y + 1) * ch}).y);
        float bottom = std::round(view.WorldToScreen({0, origin.y + y * ch}).y);
        for (int x = x0; x <= x1; ++x) {
            int tile = map->GetTile(x, y);
            // Cell values are one-based, with 0 for empty. In a set of 5 columns, value 8 is index
            // 7, which is column 2 of row 1.
            if (tile <= 0) continue;
            float left = std::round(view.WorldToScreen({origin.x + x * cw, 0}).x);
            float right = std::round(view.WorldToScreen({origin.x + (x + 1) * cw, 0}).x);
            SDL_FRect dst{left, top, right - left, bottom - top};
            int index = tile - 1;
            if (batch && index < set.count) {
                // Texture coordinates run from 0 to 1 over the image: column 2 of 16-pixel tiles
                // in an 80-pixel image spans 0.4 to 0.6.
                float u0 = static_cast<float>((index % set.columns) * ts) / texW, u1 = u0 + static_cast<float>(ts) / texW;
                float v0 = static_cast<float>((index / set.columns) * ts) / texH, v1 = v0 + static_cast<float>(ts) / texH;
                int base = static_cast<int>(verts.size());
                verts.push_back({{left, top}, vc, {u0, v0}});
                verts.push_back({{right, top}, vc, {u1, v0}});
                verts.push_back({{right, bottom}, vc, {u1, v1}});
                verts.push_back({{left, bottom}, vc, {u0, v1}});
                // Two triangles share the diagonal from top left to bottom right.
                for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
            } else if (tex && index < set.count) {
                // A tint may carry alpha, so even an opaque tile is blended then. The mode is
                // changed only when it differs from the last one.
                SDL_BlendMode want = !tinted && set.opaque[index] ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                if (want != mode) SDL_SetTextureBlendMode(tex, mode = want);
                SDL_Rect src{(index % set.columns) * ts, (index / set.columns) * ts, ts, ts};
                SDL_RenderCopyF(view.renderer, tex, &src, &dst);
            } else {
                if (!tex)
                    LogOnce("[Tilemap] '" + gameObject()->Path() + "': cannot load the tile set art/" + map->tileset +
                            ".png" + (set.image && !set.image->error.empty() ? " (" + set.image->error + ")" : std::string()) +
                            "; its tiles are drawn as placeholders");
                else
                    LogOnce("[Tilemap] '" + gameObject()->Path() + "': tile " + std::to_string(index) +
                            " is not in art/" + map->tileset + ".png (" + std::to_string(set.count) + " tiles)");
                if (ph->texture) SDL_RenderCopyF(view.renderer, ph->texture, nullptr, &dst);
            }
            ++tilesDrawn;
        }
    }
    // The colour set on the texture earlier would multiply with the vertex colour and tint twice,
    // so it is reset first. Placeholders were copied inside the loop and come before this call,
    // which does not matter because cells do not overlap.
    if (batch && !indices.empty()) {
        // The vertices carry the colour.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(view.renderer, tex, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }
    // Leaves the shared texture in the blend mode TextureOf gave it, as the last tile may have
    // switched blending off.
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

}  // namespace engine
