/*
 * Draws a coloured, textured or multiplying rectangle through SDL, whole or in part. DrawGraphic
 * works out the colour, narrows the area with DrawRect and takes one of four routes: a multiplying
 * fill, nine slices, a single rectangle or a triangle fan. FillOutline gives the shape for the
 * last two, and its point order is a contract with DrawGraphic. Rects here are y-up while SDL and
 * texture rows run downwards, so each route flips y on its way to the renderer.
 */
#include "engine/ui/Image.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/render/detail/DrawSprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(Image)

void Image::Describe(Describer& d) {
    Graphic::Describe(d);
    d.Field("sprite", sprite);
    d.Field("imageType", imageType);  // "type" names the component in a template
    d.Field("fillMethod", fillMethod);
    d.Field("fillOrigin", fillOrigin);
    d.Field("fillAmount", fillAmount);
    d.Field("fillClockwise", fillClockwise);
    d.Field("preserveAspect", preserveAspect);
    d.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
    d.Field("multiply", multiply);
    d.Op("SetFillAmount", &Image::SetFillAmount);
    d.Op("SetSprite", &Image::SetSprite);
    d.Op("SetNativeSize", &Image::SetNativeSize);
}

// The size in units is sprite pixels / pixels per unit * reference: 32 pixels at 16 per unit and a
// reference of 100 give 200. Does nothing when the sprite does not resolve.
void Image::SetNativeSize() {
    const Sprite* sp = sprite.Get();
    if (!sp) return;
    float refPpu = 100;
    // The walk does not stop at the first canvas, so the outermost enabled one decides.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) refPpu = c->referencePixelsPerUnit;
    float ppu = sp->pixelsPerUnit > 0 ? sp->pixelsPerUnit : 16;
    UIRect* r = rectTransform();
    // sizeDelta is the element's size only when the anchors coincide, so a stretched element is
    // collapsed onto its lower anchor first.
    r->anchorMax = r->anchorMin;
    r->sizeDelta = {sp->rect.width / ppu * refPpu, sp->rect.height / ppu * refPpu};
}

Rect Image::DrawRect(const Rect& rect) const {
    const Sprite* sp = sprite.Get();
    if (!preserveAspect || !sp || sp->rect.width <= 0 || sp->rect.height <= 0 || rect.width <= 0 || rect.height <= 0)
        return rect;
    // The largest rect of the sprite's aspect inside `rect`, placed by the pivot.
    const float aspect = sp->rect.width / sp->rect.height;
    UIRect* r = gameObject() ? gameObject()->GetComponent<UIRect>() : nullptr;
    Vector2 pivot = r ? r->pivot : Vector2(0.5f, 0.5f);
    Rect out = rect;
    // A rect of 200 by 100 with a square sprite has ratio 2 against an aspect of 1: the width
    // becomes 100, and a pivot x of 0.5 moves it 50 to the right.
    if (rect.width / rect.height > aspect) {
        out.width = rect.height * aspect;
        out.x = rect.x + (rect.width - out.width) * pivot.x;
    } else {
        out.height = rect.width / aspect;
        out.y = rect.y + (rect.height - out.height) * pivot.y;
    }
    return out;
}

// Rectangular results run bottom-left, bottom-right, top-right, top-left; DrawGraphic reads points
// 0 and 2 as opposite corners. A partial radial fill begins with the centre instead, followed by
// points on the border in sweep order. An empty result means there is nothing to draw.
std::vector<Vector2> Image::FillOutline(const Rect& r) const {
    const float f = Mathf::Clamp01(fillAmount);
    auto quad = [](float x0, float y0, float x1, float y1) {
        return std::vector<Vector2>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    if (imageType != ImageType::Filled) return quad(r.x, r.y, r.xMax(), r.yMax());
    if (f <= 0) return {};
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == 1 ? quad(r.xMax() - r.width * f, r.y, r.xMax(), r.yMax()) : quad(r.x, r.y, r.x + r.width * f, r.yMax());
        case FillMethod::Vertical:
            return fillOrigin == 1 ? quad(r.x, r.yMax() - r.height * f, r.xMax(), r.yMax()) : quad(r.x, r.y, r.xMax(), r.y + r.height * f);
        case FillMethod::Radial360: break;
    }
    // A full dial is a plain rectangle. DrawGraphic's `radial` test also needs fillAmount below 1,
    // and the two must agree, or it would read a fan as corners or the reverse.
    if (f >= 1) return quad(r.x, r.y, r.xMax(), r.yMax());
    // A fan from the centre: the start ray, every corner the sweep passes, the end ray.
    const Vector2 c = r.center();
    const float hw = r.width / 2, hh = r.height / 2;
    // Degrees in y-up space, indexed by fillOrigin: bottom, right, top, left. The clamp keeps an
    // out-of-range authored value inside the table.
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    const float start = kStart[Mathf::Clamp(fillOrigin, 0, 3)] * Mathf::Deg2Rad;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 2 * Mathf::PI;
    // The ray leaves the rect at whichever side it meets first, hence the smaller of two
    // distances. A ray parallel to a pair of sides gets 1e30 for them, which avoids dividing by
    // almost zero. With hw 50 and hh 20, angle 0 gives distances 50 and 1e30, so the point is the
    // middle of the right side.
    auto onEdge = [&](float a) {
        float cs = std::cos(a), sn = std::sin(a);
        float t = std::min(std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f, std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f);
        return Vector2(c.x + cs * t, c.y + sn * t);
    };
    std::vector<std::pair<float, Vector2>> points;  // (progress along the sweep, point)
    points.push_back({0, onEdge(start)});
    const Vector2 corners[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
    for (Vector2 k : corners) {
        float a = std::atan2(k.y, k.x);
        // The difference can be as low as -2 pi and fmod keeps the sign, so 4 pi is added to stay
        // positive. In a square filled clockwise by half from the bottom, the bottom-left corner
        // has progress 45 degrees and the top-left 135, both inside the sweep of 180; top-right at
        // 225 and bottom-right at 315 are dropped.
        float progress = std::fmod((a - start) * dir + 4 * Mathf::PI, 2 * Mathf::PI);
        if (progress > 1e-5f && progress < sweep) points.push_back({progress, Vector2(c.x + k.x, c.y + k.y)});
    }
    points.push_back({sweep, onEdge(start + dir * sweep)});
    // The corners were tested in a fixed order, so they are sorted into sweep order; otherwise
    // neighbouring fan triangles would overlap or leave gaps.
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Vector2> out{c};
    for (auto& p : points) out.push_back(p.second);
    return out;
}

namespace {
// Rounds to nearest instead of truncating: 0.5 becomes 128.
Uint8 To8(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); }
SDL_Color ToSdl(Color c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }

// A rect on the y-up screen as SDL's y-down rect.
SDL_FRect Flip(const Rect& r, float screenHeight) { return {r.x, screenHeight - r.yMax(), r.width, r.height}; }
}  // namespace

void Image::DrawSliced(const UIDrawContext& ctx, const Sprite& sp, const Rect& a) {
    const float ppu = sp.pixelsPerUnit > 0 ? sp.pixelsPerUnit : 16;
    // Screen pixels per sprite pixel along each axis.
    const float k = ctx.referencePixelsPerUnit / ppu * ctx.canvasScale * std::max(0.01f, pixelsPerUnitMultiplier);
    // The border holds left, bottom, right, top in x, y, z, w. With a reference of 100, 16 pixels
    // per unit and all scales 1, k is 6.25, so a 4-pixel border covers 25 screen pixels.
    float l = sp.border.x * k * ctx.elementScale.x, b = sp.border.y * k * ctx.elementScale.y;
    float rr = sp.border.z * k * ctx.elementScale.x, t = sp.border.w * k * ctx.elementScale.y;
    // Borders larger than the rect shrink together.
    if (l + rr > a.width && l + rr > 0) {
        // Borders of 30 and 30 in a width of 40 give f = 2/3, so each becomes 20 and the middle
        // column vanishes.
        float f = a.width / (l + rr);
        l *= f;
        rr *= f;
    }
    if (b + t > a.height && b + t > 0) {
        float f = a.height / (b + t);
        b *= f;
        t *= f;
    }
    // Source cuts use the unscaled border; only the destination follows k and the shrinking.
    const float sx[4] = {sp.rect.x, sp.rect.x + sp.border.x, sp.rect.x + sp.rect.width - sp.border.z, sp.rect.x + sp.rect.width};
    // Texture rows run down from the top: the top border comes first.
    const float sy[4] = {sp.rect.y, sp.rect.y + sp.border.w, sp.rect.y + sp.rect.height - sp.border.y, sp.rect.y + sp.rect.height};
    const float H = static_cast<float>(ctx.screenHeight);
    // Edges on whole pixels, shared by neighbouring pieces: the renderer cuts fractional rects one by one, which
    // left seams and doubled lines between the pieces of an element at a fractional place.
    const float dx[4] = {std::round(a.x), std::round(a.x + l), std::round(a.xMax() - rr), std::round(a.xMax())};
    const float dy[4] = {std::round(H - a.yMax()), std::round(H - a.yMax() + t), std::round(H - a.y - b),
                         std::round(H - a.y)};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            float sw = sx[col + 1] - sx[col], sh = sy[row + 1] - sy[row];
            float dw = dx[col + 1] - dx[col], dh = dy[row + 1] - dy[row];
            // A side without a border, or a middle squeezed to nothing, leaves an empty piece.
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            SDL_Rect src{static_cast<int>(sx[col]), static_cast<int>(sy[row]), static_cast<int>(sw), static_cast<int>(sh)};
            SDL_FRect dst{dx[col], dy[row], dw, dh};
            detail::CopyScaledKept(ctx.renderer, sp.texture, src, dst);
        }
}

// Alpha becomes strength, because a multiplying fill has no blending of its own: pure red at alpha
// 0.5 gives (1, 0.5, 0.5), which halves green and blue below and keeps red.
Color Image::MultiplyColor(float groupAlpha) const {
    Color c = DrawColor(groupAlpha);
    if (!multiply || c.a <= 0.001f) return Color::white();
    return Color::Lerp(Color::white(), Color(c.r, c.g, c.b, 1), c.a);
}

void Image::DrawGraphic(const UIDrawContext& ctx) {
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.001f) return;
    if (multiply) {
        Color k = MultiplyColor(ctx.alpha);
        if (k.r >= 0.999f && k.g >= 0.999f && k.b >= 0.999f) return;
        SDL_FRect dst = Flip(DrawRect(ctx.screenRect), static_cast<float>(ctx.screenHeight));
        // MOD multiplies the destination by the source colour. The alpha is already folded into k,
        // so the fill itself is opaque.
        SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_MOD);
        SDL_SetRenderDrawColor(ctx.renderer, To8(k.r), To8(k.g), To8(k.b), 255);
        SDL_RenderFillRectF(ctx.renderer, &dst);
        return;
    }
    const Sprite* sp = sprite.Get();
    SDL_Texture* tex = sp ? sp->texture : nullptr;
    Rect area = DrawRect(ctx.screenRect);
    const float H = static_cast<float>(ctx.screenHeight);
    if (tex) {
        // Modulation and blend mode are stored on the texture, which other draws may share, so
        // they are set again for each draw.
        SDL_SetTextureColorMod(tex, To8(c.r), To8(c.g), To8(c.b));
        SDL_SetTextureAlphaMod(tex, To8(c.a));
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // A sliced image without borders falls through and is stretched whole.
        if (imageType == ImageType::Sliced && (sp->border.x > 0 || sp->border.y > 0 || sp->border.z > 0 || sp->border.w > 0)) {
            DrawSliced(ctx, *sp, area);
            return;
        }
    } else {
        // An opaque fill needs no blending; the software renderer then fills rows instead of blending pixels.
        SDL_SetRenderDrawBlendMode(ctx.renderer, c.a >= 0.999f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(ctx.renderer, To8(c.r), To8(c.g), To8(c.b), To8(c.a));
    }
    std::vector<Vector2> outline = FillOutline(area);
    if (outline.size() < 3) return;
    const bool radial = imageType == ImageType::Filled && fillMethod == FillMethod::Radial360 && fillAmount < 1;
    if (!radial) {
        // An axis-aligned part of the rect; the sprite is cropped alike.
        Rect part{outline[0].x, outline[0].y, outline[2].x - outline[0].x, outline[2].y - outline[0].y};
        SDL_FRect dst = Flip(part, H);
        if (!tex) {
            SDL_RenderFillRectF(ctx.renderer, &dst);
            return;
        }
        // The crop follows the filled share, so a bar is uncovered rather than squeezed. A
        // horizontal fill of 0.25 from the right gives u0 = 0.75 and u1 = 1, the sprite's last
        // quarter.
        float u0 = area.width > 0 ? (part.x - area.x) / area.width : 0, u1 = area.width > 0 ? (part.xMax() - area.x) / area.width : 1;
        float v0 = area.height > 0 ? (area.yMax() - part.yMax()) / area.height : 0;  // from the top
        float v1 = area.height > 0 ? (area.yMax() - part.y) / area.height : 1;
        SDL_FRect srcF{sp->rect.x + u0 * sp->rect.width, sp->rect.y + v0 * sp->rect.height, (u1 - u0) * sp->rect.width,
                       (v1 - v0) * sp->rect.height};
        // At least one source pixel is kept, so a very thin fill still has something to sample.
        SDL_Rect src{static_cast<int>(std::lround(srcF.x)), static_cast<int>(std::lround(srcF.y)),
                     std::max(1, static_cast<int>(std::lround(srcF.w))), std::max(1, static_cast<int>(std::lround(srcF.h)))};
        detail::CopyScaledKept(ctx.renderer, tex, src, dst);
        return;
    }
    // The radial fan, with texture coordinates from the point's place in the rect.
    int tw = 1, th = 1;
    // Vertex coordinates are fractions of the whole texture, while the sprite's rect is in texture
    // pixels, so the texture size is needed to divide by.
    if (tex) SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // Geometry takes its colour from the vertices.
    const SDL_Color col = ToSdl(c);
    // Puts back to neutral the modulation set earlier, so that `c` is applied through the vertices
    // alone.
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    auto vertex = [&](Vector2 p) {
        SDL_Vertex v{{p.x, H - p.y}, col, {0, 0}};
        if (tex) {
            float u = area.width > 0 ? (p.x - area.x) / area.width : 0;
            float w = area.height > 0 ? (area.yMax() - p.y) / area.height : 0;
            v.tex_coord = {(sp->rect.x + u * sp->rect.width) / tw, (sp->rect.y + w * sp->rect.height) / th};
        }
        return v;
    };
    std::vector<SDL_Vertex> verts;
    // Each triangle joins the centre to two neighbouring border points. The half-filled square has
    // five points (centre, start, two corners, end) and so yields three triangles.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        verts.push_back(vertex(outline[0]));
        verts.push_back(vertex(outline[i]));
        verts.push_back(vertex(outline[i + 1]));
    }
    SDL_RenderGeometry(ctx.renderer, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

}  // namespace engine
