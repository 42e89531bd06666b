/*
 * Turns the points into shapes in the body's frame: nothing for fewer than two distinct points, a
 * single edge for two, and a pair of opposite chains for more.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

BRAZIER_REGISTER_COMPONENT(EdgeCollider2D)

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    if (points_ == points) return;
    points_ = std::move(points);
    ShapeChanged();
}

void EdgeCollider2D::SetEdgeRadius(float r) {
    if (edgeRadius_ == r) return;
    edgeRadius_ = r;
    ShapeChanged();
}

void EdgeCollider2D::Describe(Describer& d) {
    Collider2D::Describe(d);
    d.Field("points", points_);
    d.Field("edgeRadius", edgeRadius_);
}

void EdgeCollider2D::BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const {
    std::vector<Vector2> pts;
    for (Vector2 p : points_) {
        Vector2 q = toBody.Apply(p + offset());
        // One point that is not finite drops the whole line, not just that point.
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
        // Measured after scaling and against the last point kept, so small steps add up: x = 0,
        // 0.006, 0.012 keeps 0 and 0.012.
        if (!pts.empty() && (q - pts.back()).sqrMagnitude() < 0.01f * 0.01f) continue;
        pts.push_back(q);
    }
    if (pts.size() < 2) return;
    float skin = std::max(0.0f, edgeRadius_) * 0.5f * (toBody.ScaleX() + toBody.ScaleY());
    if (pts.size() == 2) {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Edge;
        s.points = pts;
        s.radius = skin;
        out.push_back(std::move(s));
        return;
    }
    // Box2D chains are solid on one side only: one chain each way makes a line solid from both sides, and
    // chains (unlike loose edges) have no bumps at their joints.
    for (int pass = 0; pass < 2; ++pass) {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Chain;
        s.points = pts;
        if (pass == 1) std::reverse(s.points.begin(), s.points.end());
        const auto& p = s.points;
        // The ghosts carry the end segments straight on by their own length: a line starting (0,
        // 0), (1, 0) gets ghostPrev (-1, 0). They are worked out after the reversal, so they fit
        // each pass's direction.
        s.ghostPrev = p[0] + (p[0] - p[1]);
        s.ghostNext = p.back() + (p.back() - p[p.size() - 2]);
        s.radius = skin;
        out.push_back(std::move(s));
    }
}

}  // namespace engine
