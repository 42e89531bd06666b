#include "engine/ui/Image.h"

#include <SDL.h>

#include <vector>

#include "engine/ui/UIRect.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(Image)

void Image::Describe(Describer& d) {
    Graphic::Describe(d);
    d.Field("type", type);
    d.Field("fillMethod", fillMethod);
    d.Field("fillOrigin", fillOrigin);
    d.Field("fillAmount", fillAmount);
    d.Field("fillClockwise", fillClockwise);
    d.Field("preserveAspect", preserveAspect);
    d.Op("SetFillAmount", &Image::SetFillAmount);
}

Rect Image::DrawRect(const Rect& rect) const { return rect; }

std::vector<Vector2> Image::FillOutline(const Rect& r) const {
    const float f = Mathf::Clamp01(fillAmount);
    auto quad = [](float x0, float y0, float x1, float y1) {
        return std::vector<Vector2>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    if (type != ImageType::Filled) return quad(r.x, r.y, r.xMax(), r.yMax());
    if (f <= 0) return {};
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == 1 ? quad(r.xMax() - r.width * f, r.y, r.xMax(), r.yMax()) : quad(r.x, r.y, r.x + r.width * f, r.yMax());
        case FillMethod::Vertical:
            return fillOrigin == 1 ? quad(r.x, r.yMax() - r.height * f, r.xMax(), r.yMax()) : quad(r.x, r.y, r.xMax(), r.y + r.height * f);
        case FillMethod::Radial360: break;
    }
    if (f >= 1) return quad(r.x, r.y, r.xMax(), r.yMax());
    // A fan from the centre: the start ray, every corner the sweep passes, the end ray.
    const Vector2 c = r.center();
    const float hw = r.width / 2, hh = r.height / 2;
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    const float start = kStart[Mathf::Clamp(fillOrigin, 0, 3)] * Mathf::Deg2Rad;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 2 * Mathf::PI;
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
        float progress = std::fmod((a - start) * dir + 4 * Mathf::PI, 2 * Mathf::PI);
        if (progress > 1e-5f && progress < sweep) points.push_back({progress, Vector2(c.x + k.x, c.y + k.y)});
    }
    points.push_back({sweep, onEdge(start + dir * sweep)});
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<Vector2> out{c};
    for (auto& p : points) out.push_back(p.second);
    return out;
}

namespace {
SDL_Color ToSdl(Color c) {
    auto to8 = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}
}  // namespace

void Image::DrawGraphic(const UIDrawContext& ctx) {
    Color c = DrawColor(ctx.alpha);
    if (c.a <= 0.001f) return;
    Rect area = DrawRect(ctx.screenRect);
    std::vector<Vector2> outline = FillOutline(area);
    if (outline.size() < 3) return;
    const SDL_Color col = ToSdl(c);
    const float H = static_cast<float>(ctx.screenHeight);
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_BLEND);
    const bool radial = type == ImageType::Filled && fillMethod == FillMethod::Radial360 && fillAmount < 1;
    if (!radial) {
        float x0 = outline[0].x, y0 = outline[0].y, x1 = outline[2].x, y1 = outline[2].y;
        SDL_FRect dst{x0, H - y1, x1 - x0, y1 - y0};
        SDL_SetRenderDrawColor(ctx.renderer, col.r, col.g, col.b, col.a);
        SDL_RenderFillRectF(ctx.renderer, &dst);
        return;
    }
    std::vector<SDL_Vertex> verts;
    auto vertex = [&](Vector2 p) { return SDL_Vertex{{p.x, H - p.y}, col, {0, 0}}; };
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        verts.push_back(vertex(outline[0]));
        verts.push_back(vertex(outline[i]));
        verts.push_back(vertex(outline[i + 1]));
    }
    SDL_RenderGeometry(ctx.renderer, nullptr, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

}  // namespace engine
