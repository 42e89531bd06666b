/*
 * Draws sprite frames with SDL and holds the helpers that set texture colours, choose between
 * batching and copying, and keep scaled copies for the software renderer. DrawSprite cuts the
 * wanted area into pieces of the frame, places each around the pivot in art pixels, then scales,
 * flips and rotates it onto the screen. Colour and blend mode are state on the shared SDL texture,
 * so they are set before the copies that depend on them. The renderer check and the kept copies
 * are tied to the sprite generation, which moves on when the display closes.
 */
#include "engine/render/detail/DrawSprite.h"

#include <SDL.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/Time.h"
#include "engine/render/detail/Textures.h"

namespace engine {

// Wraps each axis into 0 to 1, counted in frames: 1.75 becomes 0.75, and -0.25 becomes 0.75 too,
// because floor rounds down.
Vector2 Material::CurrentOffset(float time) const {
    auto wrap = [](float v) { return v - std::floor(v); };
    return {wrap(offset.x + scrollSpeed.x * time), wrap(offset.y + scrollSpeed.y * time)};
}

namespace detail {

namespace {
// Clamped before the cast, since a value outside 0 to 255 would not fit the byte. 0.5 gives 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// One axis of a tiled, scrolled area: pieces of [0, area) in frame pixels, each with its start inside the frame.
struct Piece {
    float at, len, texel;
};
// The first piece starts inside the frame and later ones at its beginning. An area of 40 with a
// frame of 16 and an offset of 0.25 gives lengths 12, 16 and 12 at 0, 12 and 28, the first from
// texel 4. A plain sprite, with area equal to frame and no offset, gives one whole piece.
int Split(float area, float frame, float offset, Piece out[], int maxPieces) {
    int n = 0;
    float pos = 0;
    float texel = std::fmod(offset * frame, frame);
    // std::fmod keeps the sign of its first argument, so a negative offset is moved up into the
    // frame.
    if (texel < 0) texel += frame;
    // The small tolerance keeps float rounding from adding a sliver at the end, and maxPieces
    // keeps the writes inside the caller's array.
    while (pos < area - 1e-3f && n < maxPieces) {
        float len = std::min(frame - texel, area - pos);
        out[n++] = {pos, len, texel};
        pos += len;
        texel = 0;
    }
    return n;
}
}  // namespace

bool BatchesGeometry(SDL_Renderer* renderer) {
    // Asked once per renderer: a closed display bumps the sprite generation, so a new renderer at the same
    // address is asked again.
    static SDL_Renderer* known = nullptr;
    static uint32_t knownGeneration = 0;
    static bool batches = false;
    if (renderer != known || knownGeneration != Sprites::Generation()) {
        SDL_RendererInfo info;
        // A null renderer or a failed query counts as not batching.
        batches = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
        known = renderer;
        knownGeneration = Sprites::Generation();
    }
    return batches;
}

void CopyScaledKept(SDL_Renderer* r, SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst) {
    // The size is cut to whole pixels, since a texture cannot have fractions of one; the kept copy
    // is drawn at this size too.
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    // Copied directly when batching is preferred, when there is nothing to scale, or when the
    // result exceeds the area of a 1920 by 1080 screen, which bounds the memory of one kept copy.
    if (BatchesGeometry(r) || w <= 0 || h <= 0 || (w == src.w && h == src.h) ||
        static_cast<long>(w) * h > 1920L * 1080L) {
        SDL_RenderCopyF(r, tex, &src, &dst);
        return;
    }
    // Source rectangle and target size are both part of the key, so one image shown at two sizes
    // has two copies. Colour is left out because it is applied at draw time.
    struct Key {
        SDL_Texture* texture;
        int x, y, sw, sh, w, h;
        bool operator<(const Key& o) const {
            return std::tie(texture, x, y, sw, sh, w, h) < std::tie(o.texture, o.x, o.y, o.sw, o.sh, o.w, o.h);
        }
    };
    static std::map<Key, SDL_Texture*> kept;
    static uint32_t generation = 0;
    if (generation != Sprites::Generation()) {
        kept.clear();  // the display closed, and its textures with it
        generation = Sprites::Generation();
    }
    // A screen of changing sizes (a window being resized) must not pile up copies.
    if (kept.size() > 512) {
        // Copies still in use are simply made again when they are next drawn.
        for (auto& [k, t] : kept) SDL_DestroyTexture(t);
        kept.clear();
    }
    const Key key{tex, src.x, src.y, src.w, src.h, w, h};
    // A new key inserts a null slot, and the reference lets the code below fill it in place.
    SDL_Texture*& scaled = kept[key];
    if (!scaled) {
        Uint32 format = 0;
        SDL_QueryTexture(tex, &format, nullptr, nullptr, nullptr);
        scaled = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!scaled) {
            // Removes the empty slot, which ends the reference, and scales directly this time; the
            // next draw tries again.
            kept.erase(key);
            SDL_RenderCopyF(r, tex, &src, &dst);
            return;
        }
        // The source's modulation is saved, neutralised for the copy and put back. With full
        // colour and no blending, the pixels and their alpha reach the new texture unchanged by
        // any tint. The render target is put back as well, or later draws would land in the copy.
        Uint8 cr, cg, cb, ca;
        SDL_BlendMode mode;
        SDL_GetTextureColorMod(tex, &cr, &cg, &cb);
        SDL_GetTextureAlphaMod(tex, &ca);
        SDL_GetTextureBlendMode(tex, &mode);
        SDL_Texture* previous = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, scaled);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, tex, &src, nullptr);
        SDL_SetRenderTarget(r, previous);
        SDL_SetTextureColorMod(tex, cr, cg, cb);
        SDL_SetTextureAlphaMod(tex, ca);
        SDL_SetTextureBlendMode(tex, mode);
    }
    // The copy takes over the source's present colour, alpha and blend mode at each draw, so a
    // changing tint needs no new scaling.
    Uint8 cr, cg, cb, ca;
    SDL_BlendMode mode;
    SDL_GetTextureColorMod(tex, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(tex, &ca);
    SDL_GetTextureBlendMode(tex, &mode);
    SDL_SetTextureColorMod(scaled, cr, cg, cb);
    SDL_SetTextureAlphaMod(scaled, ca);
    SDL_SetTextureBlendMode(scaled, mode);
    SDL_FRect at{dst.x, dst.y, static_cast<float>(w), static_cast<float>(h)};
    SDL_RenderCopyF(r, scaled, nullptr, &at);
}

void SetTextureColor(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(t, Byte(c.a));
}

void DrawSprite(const RenderView& view, const SpriteDraw& d) {
    const Sprite* sp = d.sprite;
    if (!sp || !sp->texture || !view.renderer || d.color.a <= 0) return;
    const float fw = sp->rect.width, fh = sp->rect.height;
    const float ppuArt = sp->pixelsPerUnit > 0 ? sp->pixelsPerUnit : 16;
    if (fw <= 0 || fh <= 0) return;

    // A flip and a negative scale on the same axis cancel each other out.
    bool flipX = d.flipX != (d.scale.x < 0), flipY = d.flipY != (d.scale.y < 0);
    float sx = std::fabs(d.scale.x), sy = std::fabs(d.scale.y);
    if (sx <= 0 || sy <= 0) return;

    // The drawn area in art pixels, and its bottom-left relative to the pivot.
    float areaW = d.tiled ? d.tiledSize.x * ppuArt : fw;
    // A tiled size in world units becomes art pixels: 3 units at 16 pixels a unit make 48.
    float areaH = d.tiled ? d.tiledSize.y * ppuArt : fh;
    if (areaW <= 0 || areaH <= 0) return;
    float originX = -sp->pivot.x * (d.tiled ? areaW : fw);
    float originY = -sp->pivot.y * (d.tiled ? areaH : fh);

    // Cull by a circle around the pivot that holds the whole area.
    Vector2 pos = view.Snap(d.position);
    {
        // The farther edge on each axis gives a radius that holds under any rotation or flip. A
        // centred 16-pixel square at 16 pixels a unit reaches 0.5 each way, so the radius is about
        // 0.71.
        float ex = std::max(std::fabs(originX), std::fabs(originX + areaW)) * sx / ppuArt;
        float ey = std::max(std::fabs(originY), std::fabs(originY + areaH)) * sy / ppuArt;
        float r = std::sqrt(ex * ex + ey * ey);
        Rect w = view.World();
        if (pos.x + r < w.x || pos.x - r > w.xMax() || pos.y + r < w.y || pos.y - r > w.yMax()) return;
    }

    Vector2 off = d.material && d.material->Scrolls() ? d.material->CurrentOffset(Time::time) : Vector2();
    Piece px[64], py[64];
    int nx = Split(areaW, fw, off.x, px, 64);
    int ny = Split(areaH, fh, off.y, py, 64);

    SDL_Texture* tex = sp->texture;
    SDL_Texture* flash = nullptr;
    // The silhouette has the same size as the image, so the same source rectangles fit both. It
    // stays null for a texture the cache does not know, and the flash is then skipped.
    if (d.material && d.material->HasFlash()) flash = Textures::SilhouetteOf(Textures::ImageOf(tex));
    SetTextureColor(tex, d.color);
    SDL_SetTextureBlendMode(tex, d.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (flash) {
        Color f = d.material->color;
        // Multiplying by the sprite's alpha makes the flash fade along with it.
        SetTextureColor(flash, Color(f.r, f.g, f.b, f.a * d.color.a));
        SDL_SetTextureBlendMode(flash, SDL_BLENDMODE_ADD);
    }

    const Vector2 pivotScreen = view.WorldToScreen(pos);
    const float k = view.ppu / ppuArt;  // screen pixels per art pixel
    const bool rotated = std::fabs(d.rotation) > 1e-3f;
    const SDL_RendererFlip flip =
        static_cast<SDL_RendererFlip>((flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0));

    // Texels count up from the frame's bottom, while image rows run down, so the source row is
    // turned round: in a frame 16 high, a piece of length 12 from texel 4 starts at the frame's
    // top row.
    for (int iy = 0; iy < ny; ++iy) {
        for (int ix = 0; ix < nx; ++ix) {
            // Source: texel x counts from the frame's left, texel y from its bottom.
            SDL_Rect src{static_cast<int>(sp->rect.x + px[ix].texel), static_cast<int>(sp->rect.y + fh - py[iy].texel - py[iy].len),
                         static_cast<int>(std::lround(px[ix].len)), static_cast<int>(std::lround(py[iy].len))};
            // Local rectangle around the pivot in art pixels, mirrored by the flips and scaled.
            float lx0 = originX + px[ix].at, lx1 = lx0 + px[ix].len;
            float ly0 = originY + py[iy].at, ly1 = ly0 + py[iy].len;
            // A flip mirrors the interval around the pivot, so -8 to 4 becomes -4 to 8, with the
            // ends swapped to keep the smaller first. This moves the piece; the SDL flip mirrors
            // the picture inside it.
            if (flipX) {
                float a = -lx1;
                lx1 = -lx0, lx0 = a;
            }
            if (flipY) {
                float a = -ly1;
                ly1 = -ly0, ly0 = a;
            }
            lx0 *= sx * k, lx1 *= sx * k, ly0 *= sy * k, ly1 *= sy * k;
            SDL_FRect dst;
            if (rotated) {
                // Screen y runs down, so the upper edge ly1 gives the top. Rotated pieces keep
                // their fractions.
                dst = {pivotScreen.x + lx0, pivotScreen.y - ly1, lx1 - lx0, ly1 - ly0};
            } else {
                // Whole pixels, with edges rounded independently so neighbouring pieces never leave a gap.
                float x0 = std::round(pivotScreen.x + lx0), x1 = std::round(pivotScreen.x + lx1);
                float y0 = std::round(pivotScreen.y - ly1), y1 = std::round(pivotScreen.y - ly0);
                if (x1 <= x0 || y1 <= y0) continue;
                dst = {x0, y0, x1 - x0, y1 - y0};
            }
            // SDL takes the centre relative to the target rectangle. Measuring it from the pivot
            // makes all pieces turn around one point. The angle is negated below because SDL turns
            // clockwise and the sprite counter-clockwise.
            SDL_FPoint center{pivotScreen.x - dst.x, pivotScreen.y - dst.y};
            if (rotated) {
                SDL_RenderCopyExF(view.renderer, tex, &src, &dst, -d.rotation, &center, flip);
                if (flash) SDL_RenderCopyExF(view.renderer, flash, &src, &dst, -d.rotation, &center, flip);
            } else if (flip == SDL_FLIP_NONE) {
                SDL_RenderCopyF(view.renderer, tex, &src, &dst);
                if (flash) SDL_RenderCopyF(view.renderer, flash, &src, &dst);
            } else {
                SDL_RenderCopyExF(view.renderer, tex, &src, &dst, 0, nullptr, flip);
                if (flash) SDL_RenderCopyExF(view.renderer, flash, &src, &dst, 0, nullptr, flip);
            }
        }
    }
}

}  // namespace detail
}  // namespace engine
