/*
 * Draws a polyline as one batch of triangles. Draw first brings the points into world space, then
 * measures the distance along them, and from that gives each segment a quad whose width and colour
 * are blended at both ends. Segments do not share vertices, so corners are not mitred.
 */
#include "engine/render/LineRenderer.h"

#include <SDL.h>

#include <cmath>

#include "engine/physics/Physics2D.h"

namespace engine {
BRAZIER_REGISTER_COMPONENT(LineRenderer)

namespace {
SDL_Color ToSdl(Color c) {
    // Clamping comes first because a channel above 1 would not fit in a byte.
    auto b = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

void LineRenderer::Draw(const RenderView& view) {
    std::vector<Vector2> pts;
    pts.reserve(positions.size() + 1);
    // A line in its object's space moves with it, drawn between physics steps like its body.
    Vector3 shift = useWorldSpace ? Vector3() : Physics2D::InterpolatedPosition(transform()) - transform()->position();
    for (const Vector3& p : positions) {
        Vector3 w = useWorldSpace ? p : transform()->TransformPoint(p) + shift;
        pts.push_back({w.x, w.y});
    }
    // Two points are not closed, as that would only draw the same segment again.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    if (pts.size() < 2) return;
    std::vector<float> along(pts.size(), 0);
    // Distance, not point count, drives the blend: with segments 3 and 1 long, the middle point
    // sits at 3 / 4 = 0.75.
    for (std::size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + Vector2::Distance(pts[i - 1], pts[i]);
    float total = along.back();
    auto at = [&](std::size_t i) { return total > 0 ? along[i] / total : static_cast<float>(i) / (pts.size() - 1); };

    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        Vector2 a = pts[i], b = pts[i + 1];
        Vector2 dir = (b - a).normalized();
        // Coinciding points give no direction to widen across, so they add no quad.
        if (dir == Vector2()) continue;
        Vector2 n(-dir.y, dir.x);
        float ta = at(i), tb = at(i + 1);
        // Half the width goes to each side: tapering from 0.2 to 0, the midpoint gets 0.1 * 0.5 =
        // 0.05.
        float wa = Mathf::Lerp(startWidth, endWidth, ta) * widthMultiplier * 0.5f;
        float wb = Mathf::Lerp(startWidth, endWidth, tb) * widthMultiplier * 0.5f;
        SDL_Color ca = ToSdl(Color::Lerp(startColor, endColor, ta)), cb = ToSdl(Color::Lerp(startColor, endColor, tb));
        // Taken before the four vertices are added, so the indices below point at this quad.
        int base = static_cast<int>(v.size());
        for (auto [p, c] : {std::pair{a + n * wa, ca}, {a - n * wa, ca}, {b + n * wb, cb}, {b - n * wb, cb}}) {
            Vector2 s = view.WorldToScreen(p);
            v.push_back({{s.x, s.y}, c, {0, 0}});
        }
        // Two triangles sharing the edge between corners 1 and 2.
        for (int k : {0, 1, 2, 1, 3, 2}) idx.push_back(base + k);
    }
    if (v.empty()) return;
    SDL_SetRenderDrawBlendMode(view.renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(view.renderer, nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}

void LineRenderer::Describe(Describer& d) {
    Renderer::Describe(d);
    d.Field("positions", positions);
    d.Field("useWorldSpace", useWorldSpace);
    d.Field("loop", loop);
    d.Field("startWidth", startWidth);
    d.Field("endWidth", endWidth);
    d.Field("widthMultiplier", widthMultiplier);
    d.Field("startColor", startColor);
    d.Field("endColor", endColor);
}

}  // namespace engine
